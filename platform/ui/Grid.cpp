#include "platform/ui/Grid.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QPainter>

#include "platform/core/Exception.h"
#include "platform/data/DataSet.h"
#include "platform/data/SqlQuery.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Keys.h"

namespace platform {

namespace {

// The grid's rows as the site paints them: the table as it is, with the even rows' colour.
class EvenRowsModel final : public QIdentityProxyModel {
public:
    EvenRowsModel(DBTableView* view, QObject* parent) : QIdentityProxyModel(parent), m_view(view) {}

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole && index.row() % 2 == 1 &&
            m_view->evenRowColor().isValid()) {
            return m_view->evenRowColor();
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    DBTableView* m_view;
};

}  // namespace

DBTableView::DBTableView(Grid* grid)
    : QObject(grid), m_grid(grid), m_model(new TableModel(this)), m_filter(new FilterModel(this)) {
    m_filter->setSourceModel(m_model);
}

void DBTableView::setDataSource(DataSource* source) {
    if (m_source) {
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    const auto follow = [this] {
        if (m_model->dataSet()) {
            disconnect(m_model->dataSet(), nullptr, this, nullptr);
        }
        DataSet* dataSet = m_source ? m_source->dataSet() : nullptr;
        m_model->setDataSet(dataSet);
        // A filter or an order the database refused is an error of the user's action: shown as
        // any other, with the database's message.
        if (auto* query = qobject_cast<SqlQuery*>(dataSet)) {
            connect(query, &SqlQuery::selectFailed, this, [](const QString& message) {
                dispatch([&] { throw DatabaseError(message); });
            });
        }
        emit changed();
    };
    if (m_source) {
        connect(m_source, &DataSource::dataSetChanged, this, follow);
    }
    follow();
}

int DBTableView::addColumn(const GridColumn& column) {
    m_widths.push_back(column.width);
    const int position =
        m_model->addColumn({column.caption, column.fieldName, column.alignment, column.display});
    emit changed();
    return position;
}

void DBTableView::setEmptyText(const QString& text) {
    m_emptyText = text;
    if (m_grid->hasSite()) {
        m_grid->site()->viewport()->update();
    }
}

void DBTableView::setEvenRowColor(const QColor& color) {
    m_evenRowColor = color;
    if (m_grid->hasSite()) {
        m_grid->site()->viewport()->update();
    }
}

GridSite::GridSite(DBTableView* view, QWidget* parent)
    : QTableView(parent), m_view(view), m_rows(new EvenRowsModel(view, this)) {
    m_rows->setSourceModel(view->filter());
    setModel(m_rows);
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
    // A click on a column's header orders by it: in memory, or in the database in grid mode.
    // No column is sorted by until then.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    connect(view, &DBTableView::changed, this, &GridSite::applyColumns);
    applyColumns();
}

GridSite::~GridSite() = default;

void GridSite::applyColumns() {
    if (m_followed != m_view->model()->dataSet()) {
        if (m_followed) {
            disconnect(m_followed, nullptr, this, nullptr);
        }
        m_followed = m_view->model()->dataSet();
        if (m_followed) {
            connect(m_followed, &DataSet::recordChanged, this, &GridSite::showCurrentRecord);
        }
    }
    for (int i = 0; i < m_view->columnCount(); ++i) {
        setColumnWidth(i, m_view->columnWidth(i));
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

void GridSite::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (model()->rowCount() == 0 && !m_view->emptyText().isEmpty()) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_view->emptyText());
    }
}

void GridSite::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    DataSet* dataSet = m_view->model()->dataSet();
    const FilterModel* filter = m_view->filter();
    const int row = filter->mapToSource(filter->index(current.row(), 0)).row();
    if (m_following || row < 0 || !dataSet || !dataSet->active() ||
        row == dataSet->viewCurrentRow()) {
        return;
    }
    dispatch([&] { dataSet->setRecNo(row + 1); });
    showCurrentRecord();
}

void GridSite::showCurrentRecord() {
    DataSet* dataSet = m_view->model()->dataSet();
    const int record = dataSet ? dataSet->viewCurrentRow() : -1;
    // The record's row among those the filter lets through; none when it is filtered out.
    const int row = m_view->filter()->mapFromSource(m_view->model()->index(record, 0)).row();
    const QModelIndex target =
        row >= 0 ? m_rows->index(row, std::max(currentIndex().column(), 0)) : QModelIndex();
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
