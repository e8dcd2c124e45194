#include "platform/data/FilterModel.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <optional>

#include "platform/data/DatabaseRows.h"
#include "platform/data/TableModel.h"

namespace platform {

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
        // A dataset opened again, its rows read in pages, selects afresh.
        selectInDatabase();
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
            m_filters.insert(column, TextPattern(typed));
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
    if (databaseRows()) {
        apply();
        selectInDatabase();
        return;
    }
    beginResetModel();
    apply();
    rebuild();
    endResetModel();
}

DatabaseRows* FilterModel::databaseRows() const {
    const auto* table = qobject_cast<const TableModel*>(sourceModel());
    auto* rows = table ? dynamic_cast<DatabaseRows*>(table->dataSet()) : nullptr;
    return rows && rows->readsInPages() ? rows : nullptr;
}

// The grid's columns are the table model's; the database knows the dataset's fields.
void FilterModel::selectInDatabase() {
    DatabaseRows* rows = databaseRows();
    if (!rows) {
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
    rows->select(selection);
}

void FilterModel::rebuild() {
    m_rows.clear();
    m_shownRow.clear();
    const QAbstractItemModel* source = sourceModel();
    if (!source || !selects()) {
        return;
    }
    const int rows = source->rowCount();
    std::vector<char> passes(size_t(rows), 1);
    const auto* table = qobject_cast<const TableModel*>(source);
    for (auto filter = m_filters.cbegin(); filter != m_filters.cend(); ++filter) {
        if (table) {
            table->filterRows(filter.key(), *filter, passes);
            continue;
        }
        for (int row = 0; row < rows; ++row) {
            passes[size_t(row)] =
                passes[size_t(row)] &&
                filter->matches(source->index(row, filter.key()).data().toString());
        }
    }
    for (int row = 0; row < rows; ++row) {
        if (passes[size_t(row)]) {
            m_rows.push_back(row);
        }
    }
    if (m_sortColumn >= 0) {
        sortRows();
    }
    m_shownRow.assign(size_t(rows), -1);
    for (size_t shown = 0; shown < m_rows.size(); ++shown) {
        m_shownRow[size_t(m_rows[shown])] = int(shown);
    }
}

void FilterModel::sortRows() {
    const QAbstractItemModel* source = sourceModel();
    // Texts go in the order of Brazilian Portuguese, through sort keys made once per row.
    static const QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const size_t rows = size_t(source->rowCount());
    std::vector<QVariant> keys(rows);
    std::vector<std::optional<QCollatorSortKey>> textKeys(rows);
    for (const int row : m_rows) {
        QVariant value = source->index(row, m_sortColumn).data(TableModel::RawValueRole);
        if (value.typeId() == QMetaType::QString) {
            textKeys[size_t(row)] = collator.sortKey(value.toString());
        }
        keys[size_t(row)] = std::move(value);
    }
    // Rows without a value come first, as the smallest; equal values keep the table's order.
    const auto less = [&](int a, int b) {
        const QVariant& left = keys[size_t(a)];
        const QVariant& right = keys[size_t(b)];
        if (left.isNull() || right.isNull()) {
            return left.isNull() && !right.isNull();
        }
        const auto& leftText = textKeys[size_t(a)];
        const auto& rightText = textKeys[size_t(b)];
        if (leftText && rightText) {
            return leftText->compare(*rightText) < 0;
        }
        return QVariant::compare(left, right) == QPartialOrdering::Less;
    };
    if (m_sortOrder == Qt::AscendingOrder) {
        std::stable_sort(m_rows.begin(), m_rows.end(), less);
    } else {
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) { return less(b, a); });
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
