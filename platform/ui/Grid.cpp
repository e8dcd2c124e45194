#include "platform/ui/Grid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>

#include "platform/core/NumberFormat.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Keys.h"

namespace platform {

// The dataset's rows as a table for the site, following the dataset's changes as they happen.
class DataSetModel final : public QAbstractTableModel {
public:
    DataSetModel(DBTableView* view, GridSite* site)
        : QAbstractTableModel(site), m_view(view), m_site(site) {}

    DataSet* dataSet() const { return m_dataSet; }

    // Follows the view's data source and columns.
    void attach() {
        beginResetModel();
        if (m_dataSet) {
            disconnect(m_dataSet, nullptr, this, nullptr);
        }
        DataSource* source = m_view->dataSource();
        m_dataSet = source ? source->dataSet() : nullptr;
        if (m_dataSet) {
            connect(m_dataSet, &DataSet::aboutToInsertRow, this,
                    [this](int row) { beginInsertRows({}, row, row); });
            connect(m_dataSet, &DataSet::rowInserted, this, [this] { endInsertRows(); });
            connect(m_dataSet, &DataSet::aboutToRemoveRow, this,
                    [this](int row) { beginRemoveRows({}, row, row); });
            connect(m_dataSet, &DataSet::rowRemoved, this, [this] { endRemoveRows(); });
            connect(m_dataSet, &DataSet::rowChanged, this, [this](int row) {
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
            });
            connect(m_dataSet, &DataSet::aboutToReset, this, [this] { beginResetModel(); });
            connect(m_dataSet, &DataSet::reset, this, [this] {
                findFields();
                endResetModel();
            });
            connect(m_dataSet, &DataSet::recordChanged, m_site, &GridSite::showCurrentRecord);
            connect(m_dataSet, &QObject::destroyed, this, &DataSetModel::attach);
        }
        findFields();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !m_dataSet ? 0 : m_dataSet->viewRowCount();
    }

    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_view->columnCount();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!m_dataSet || !index.isValid()) {
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
                return display(index.row(), index.column());
            case Qt::TextAlignmentRole:
                return int(m_view->column(index.column()).alignment);
            case Qt::BackgroundRole:
                if (index.row() % 2 == 1 && m_view->evenRowColor().isValid()) {
                    return m_view->evenRowColor();
                }
                return {};
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section >= m_view->columnCount()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return m_view->column(section).caption;
        }
        if (role == Qt::TextAlignmentRole) {
            return int(m_view->column(section).alignment);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    void findFields() {
        m_fields.clear();
        for (int i = 0; i < m_view->columnCount(); ++i) {
            Field* field = m_dataSet ? m_dataSet->findField(m_view->column(i).fieldName) : nullptr;
            m_fields.push_back(field ? field->index() : -1);
        }
    }

    QVariant display(int row, int column) const {
        const int field = m_fields.at(size_t(column));
        if (field < 0) {
            return {};
        }
        const QVariant value = m_dataSet->viewValue(row, field);
        if (value.isNull()) {
            return {};
        }
        if (m_view->column(column).display == ColumnDisplay::Currency) {
            return formatCurrency(value.toDouble());
        }
        return m_dataSet->field(field)->displayText(value);
    }

    DBTableView* m_view;
    GridSite* m_site;
    QPointer<DataSet> m_dataSet;
    std::vector<int> m_fields;  // field index per column, -1 when the dataset has no such field
};

DBTableView::DBTableView(Grid* grid) : QObject(grid), m_grid(grid) {}

void DBTableView::setDataSource(DataSource* source) {
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    if (m_source) {
        connect(m_source, &DataSource::dataSetChanged, this, &DBTableView::changed);
    }
    emit changed();
}

int DBTableView::addColumn(const GridColumn& column) {
    m_columns.push_back(column);
    emit changed();
    return columnCount() - 1;
}

void DBTableView::setEvenRowColor(const QColor& color) {
    m_evenRowColor = color;
    if (m_grid->hasSite()) {
        m_grid->site()->viewport()->update();
    }
}

GridSite::GridSite(DBTableView* view, QWidget* parent)
    : QTableView(parent), m_view(view), m_model(new DataSetModel(view, this)) {
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(19);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(true);
    connect(view, &DBTableView::changed, this, &GridSite::applyColumns);
    applyColumns();
}

GridSite::~GridSite() = default;

void GridSite::applyColumns() {
    m_model->attach();
    for (int i = 0; i < m_view->columnCount(); ++i) {
        setColumnWidth(i, m_view->column(i).width);
    }
    showCurrentRecord();
}

void GridSite::keyPressEvent(QKeyEvent* event) {
    int key = virtualKeyOf(*event);
    if (m_view->m_onKeyDown && key != 0) {
        dispatch([&] { m_view->m_onKeyDown(key, event->modifiers()); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    // Enter belongs to the grid: it must not reach the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridSite::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (m_view->m_onDblClick) {
        dispatch(m_view->m_onDblClick);
    }
}

void GridSite::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    DataSet* dataSet = m_model->dataSet();
    if (m_following || !current.isValid() || !dataSet || !dataSet->active() ||
        current.row() == dataSet->viewCurrentRow()) {
        return;
    }
    dispatch([&] { dataSet->setRecNo(current.row() + 1); });
    showCurrentRecord();
}

void GridSite::showCurrentRecord() {
    DataSet* dataSet = m_model->dataSet();
    const int row = dataSet ? dataSet->viewCurrentRow() : -1;
    const QModelIndex target = row >= 0 && row < m_model->rowCount()
                                   ? m_model->index(row, std::max(currentIndex().column(), 0))
                                   : QModelIndex();
    if (target == currentIndex()) {
        return;
    }
    m_following = true;
    if (target.isValid()) {
        selectionModel()->setCurrentIndex(
            target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->clear();
    }
    m_following = false;
}

Grid::Grid(QWidget* parent) : QFrame(parent), m_view(new DBTableView(this)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
}

GridSite* Grid::site() {
    if (!m_site) {
        m_site = new GridSite(m_view, this);
        m_site->setFocusPolicy(focusPolicy());
        m_site->setGeometry(rect());
        const bool hadFocus = hasFocus();
        // The site takes the grid's place in Tab's walk through the window.
        QWidget::setTabOrder(this, m_site);
        setFocusProxy(m_site);
        if (hadFocus) {
            m_site->setFocus();
        }
        m_site->show();
    }
    return m_site;
}

void Grid::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    site();
}

void Grid::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (m_site) {
        m_site->setGeometry(rect());
    }
}

}  // namespace platform
