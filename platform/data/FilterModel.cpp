#include "platform/data/FilterModel.h"

#include <algorithm>

#include "platform/data/SqlQuery.h"
#include "platform/data/TableModel.h"

namespace platform {

TextFilter::TextFilter(const QString& typed) : m_empty(typed.isEmpty()) {
    QString pattern;
    for (const QChar c : folded(typed)) {
        if (c == QLatin1Char('%')) {
            pattern += QStringLiteral(".*");
        } else if (c == QLatin1Char('_')) {
            pattern += QLatin1Char('.');
        } else {
            pattern += QRegularExpression::escape(QString(c));
        }
    }
    m_pattern.setPattern(pattern);
    m_pattern.setPatternOptions(QRegularExpression::DotMatchesEverythingOption |
                                QRegularExpression::UseUnicodePropertiesOption);
}

bool TextFilter::matches(const QString& text) const {
    return m_empty || m_pattern.match(folded(text)).hasMatch();
}

QString TextFilter::folded(const QString& text) {
    QString plain;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            plain += c;
        }
    }
    return plain.toCaseFolded();
}

FilterModel::FilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

void FilterModel::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    if (sourceModel()) {
        disconnect(sourceModel(), nullptr, this, nullptr);
    }
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        connectSource();
    }
    rebuild();
    endResetModel();
}

void FilterModel::connectSource() {
    QAbstractItemModel* source = sourceModel();
    // While selecting, any change of the rows rebuilds the selection; else rows pass through.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
                selects() ? beginResetModel() : beginInsertRows({}, first, last);
            });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] {
        if (selects()) {
            rebuild();
            endResetModel();
        } else {
            endInsertRows();
        }
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                selects() ? beginResetModel() : beginRemoveRows({}, first, last);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (selects()) {
            rebuild();
            endResetModel();
        } else {
            endRemoveRows();
        }
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) {
                if (!selects()) {
                    emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
                    return;
                }
                beginResetModel();
                rebuild();
                endResetModel();
            });
    connect(
        source, &QAbstractItemModel::columnsAboutToBeInserted, this,
        [this](const QModelIndex&, int first, int last) { beginInsertColumns({}, first, last); });
    connect(source, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(
        source, &QAbstractItemModel::columnsAboutToBeRemoved, this,
        [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
    connect(source, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
    connect(source, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        rebuild();
        endResetModel();
        // A query opened again in grid mode selects afresh.
        selectInQuery();
    });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
        rebuild();
        endResetModel();
    });
}

void FilterModel::setColumnFilter(int column, const QString& typed) {
    change([&] {
        if (typed.isEmpty()) {
            m_typed.remove(column);
            m_filters.remove(column);
        } else {
            m_typed.insert(column, typed);
            m_filters.insert(column, TextFilter(typed));
        }
    });
}

void FilterModel::clearFilters() {
    change([this] {
        m_typed.clear();
        m_filters.clear();
    });
}

void FilterModel::sort(int column, Qt::SortOrder order) {
    change([&] {
        m_sortColumn = column;
        m_sortOrder = order;
    });
}

void FilterModel::change(const std::function<void()>& apply) {
    if (selectingQuery()) {
        apply();
        selectInQuery();
        return;
    }
    beginResetModel();
    apply();
    rebuild();
    endResetModel();
}

SqlQuery* FilterModel::selectingQuery() const {
    const auto* table = qobject_cast<const TableModel*>(sourceModel());
    auto* query = table ? qobject_cast<SqlQuery*>(table->dataSet()) : nullptr;
    return query && query->readsInPages() ? query : nullptr;
}

void FilterModel::selectInQuery() {
    SqlQuery* query = selectingQuery();
    if (!query) {
        return;
    }
    const auto* table = static_cast<const TableModel*>(sourceModel());
    SqlSelection selection;
    for (auto typed = m_typed.cbegin(); typed != m_typed.cend(); ++typed) {
        if (typed.key() < table->columnCount() && table->fieldIndex(typed.key()) >= 0) {
            selection.filters.insert(table->fieldIndex(typed.key()), typed.value());
        }
    }
    if (m_sortColumn >= 0 && m_sortColumn < table->columnCount()) {
        selection.sortColumn = table->fieldIndex(m_sortColumn);
        selection.sortOrder = m_sortOrder;
    }
    query->select(selection);
}

void FilterModel::rebuild() {
    m_rows.clear();
    m_shownRow.clear();
    const QAbstractItemModel* source = sourceModel();
    if (!source || !selects()) {
        return;
    }
    const int rows = source->rowCount();
    for (int row = 0; row < rows; ++row) {
        bool passes = true;
        for (auto filter = m_filters.cbegin(); passes && filter != m_filters.cend(); ++filter) {
            passes = filter->matches(source->index(row, filter.key()).data().toString());
        }
        if (passes) {
            m_rows.push_back(row);
        }
    }
    if (m_sortColumn >= 0) {
        std::vector<QVariant> keys(static_cast<size_t>(rows));
        for (const int row : m_rows) {
            keys[size_t(row)] = source->index(row, m_sortColumn).data(TableModel::RawValueRole);
        }
        // Rows without a value come first, as the smallest; equal values keep the table's order.
        const auto less = [&](int a, int b) {
            const QVariant& left = keys[size_t(a)];
            const QVariant& right = keys[size_t(b)];
            if (left.isNull() || right.isNull()) {
                return left.isNull() && !right.isNull();
            }
            return QVariant::compare(left, right) == QPartialOrdering::Less;
        };
        if (m_sortOrder == Qt::AscendingOrder) {
            std::stable_sort(m_rows.begin(), m_rows.end(), less);
        } else {
            std::stable_sort(m_rows.begin(), m_rows.end(),
                             [&](int a, int b) { return less(b, a); });
        }
    }
    m_shownRow.assign(size_t(rows), -1);
    for (size_t shown = 0; shown < m_rows.size(); ++shown) {
        m_shownRow[size_t(m_rows[shown])] = int(shown);
    }
}

QModelIndex FilterModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || !sourceModel()) {
        return {};
    }
    const int row = selects() ? m_rows.at(size_t(proxyIndex.row())) : proxyIndex.row();
    return sourceModel()->index(row, proxyIndex.column());
}

QModelIndex FilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) {
        return {};
    }
    const int row = !selects() ? sourceIndex.row()
                    : size_t(sourceIndex.row()) < m_shownRow.size()
                        ? m_shownRow[size_t(sourceIndex.row())]
                        : -1;
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QModelIndex FilterModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex FilterModel::parent(const QModelIndex&) const {
    return {};
}

int FilterModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sourceModel()) {
        return 0;
    }
    return selects() ? int(m_rows.size()) : sourceModel()->rowCount();
}

int FilterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

}  // namespace platform
