#include "platform/ui/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <algorithm>

#include "platform/core/Exception.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseRows.h"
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

// The grid's cells. A plain one-line text is shaped once and drawn from that shaping, where the
// style's own item painting lays it out several times over, a good part of the time a page of
// fresh rows takes to show; any other cell is left to the style.
// The cell the keys act on is framed within its highlighted row: the column that Up, Enter on
// a filter or a typed key goes to is the one the user sees.
class FocusedCellDelegate final : public QStyledItemDelegate {
public:
    explicit FocusedCellDelegate(QTableView* view) : QStyledItemDelegate(view), m_site(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.state &= ~QStyle::State_HasFocus;  // the style's own frame only shows sometimes
        const QWidget* widget = cell.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        if (isPlainText(cell) && drawsTextAsCommonStyle(style)) {
            QString text;
            std::swap(text, cell.text);
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
            std::swap(text, cell.text);
            drawText(painter, cell, style);
        } else {
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        }
        if (index != m_site->currentIndex()) {
            return;
        }
        painter->save();
        const QColor frame = option.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        painter->setPen(frame);
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }

private:
    static bool isPlainText(const QStyleOptionViewItem& cell) {
        constexpr auto kNotPlain = QStyleOptionViewItem::HasCheckIndicator |
                                   QStyleOptionViewItem::HasDecoration |
                                   QStyleOptionViewItem::WrapText;
        return !cell.text.isEmpty() && !(cell.features & kNotPlain) &&
               !(cell.state & QStyle::State_Editing) && !cell.text.contains(QLatin1Char('\n'));
    }

    // The styles known to draw a table's item text as Qt's common style does; another may colour
    // or place it its own way, and draws it itself.
    static bool drawsTextAsCommonStyle(const QStyle* style) {
        const QString name = style->name();
        return name == QLatin1String("fusion") || name == QLatin1String("windows") ||
               name == QLatin1String("windowsvista");
    }

    // As the style places and colours an item's text: inside the focus frame's margin, in the
    // cell's alignment, elided when it does not fit.
    static void drawText(QPainter* painter, const QStyleOptionViewItem& cell, const QStyle* style) {
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
        const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
        if (area.width() <= 0) {
            return;
        }
        const QPalette::ColorGroup group =
            !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                  : QPalette::Inactive;
        const QPalette::ColorRole role =
            cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        const Qt::Alignment alignment =
            QStyle::visualAlignment(cell.direction, cell.displayAlignment);
        QTextOption textOption(alignment);
        textOption.setWrapMode(QTextOption::NoWrap);
        textOption.setTextDirection(cell.direction);
        QTextLayout layout(cell.text, cell.font, painter->device());
        layout.setCacheEnabled(true);  // drawn from the shaping the width was measured on
        layout.setTextOption(textOption);
        const auto layOut = [&layout] {
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            return line;
        };
        QTextLine line = layOut();
        if (!line.isValid()) {
            return;
        }
        if (line.naturalTextWidth() > area.width()) {
            // The ellipsis takes its side from the cell's direction, as the style's does.
            layout.setText(QFontMetrics(cell.font, painter->device())
                               .elidedText(cell.text, cell.textElideMode, area.width()));
            line = layOut();
        }
        const qreal width = line.naturalTextWidth();
        qreal x = area.left();
        if (alignment & Qt::AlignRight) {
            x = area.right() + 1 - width;
        } else if (alignment & Qt::AlignHCenter) {
            x = area.left() + (area.width() - width) / 2;
        }
        qreal y = area.top();
        if (alignment & Qt::AlignBottom) {
            y = area.bottom() + 1 - line.height();
        } else if (!(alignment & Qt::AlignTop)) {
            y = area.top() + (area.height() - line.height()) / 2;
        }
        painter->save();
        painter->setClipRect(cell.rect, Qt::IntersectClip);
        painter->setPen(cell.palette.color(group, role));
        layout.draw(painter, QPointF(x, y));
        painter->restore();
    }

    QTableView* m_site;
};

QString rowsText(int rows) {
    if (rows == 0) {
        return QStringLiteral("Nenhum registro");
    }
    if (rows == 1) {
        return QStringLiteral("1 registro");
    }
    return QStringLiteral("%1 registros")
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rows));
}

}  // namespace

// The column header; with the filter row shown it is as much taller, and the filter row covers
// its lower part, under the captions.
class GridHeader final : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    int filterRowHeight() const { return m_filterRowHeight; }
    void setFilterRowHeight(int height) { m_filterRowHeight = height; }

    QSize sizeHint() const override {
        return QHeaderView::sizeHint() + QSize(0, m_filterRowHeight);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QHeaderView::paintSection(painter, rect.adjusted(0, 0, 0, -m_filterRowHeight),
                                  logicalIndex);
    }

private:
    int m_filterRowHeight = 0;
};

DBTableView::DBTableView(Grid* grid)
    : QObject(grid), m_grid(grid), m_model(new TableModel(this)), m_filter(new FilterModel(this)) {
    m_filter->setSourceModel(m_model);
    // Connected before any view of the rows, so that they find the record already moved.
    connect(m_filter, &QAbstractItemModel::modelReset, this, &DBTableView::keepCurrentRecordShown);
}

// A filter that hides the current record makes the first row it lets through current: the row
// the user sees highlighted is always the record the program reads.
void DBTableView::keepCurrentRecordShown() {
    const DataSet* dataSet = m_model->dataSet();
    if (dataSet && dataSet->active() && m_filter->rowCount() > 0 && focusedRowIndex() < 0) {
        setFocusedRowIndex(0);
    }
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
        // any other, with the database's message; a connection that stays broken, once.
        if (auto* rows = dynamic_cast<DatabaseRows*>(dataSet)) {
            rows->watchReading(
                this,
                [](const QString& message) { dispatch([&] { throw DatabaseError(message); }); },
                [this] {
                    if (m_grid->hasSite()) {
                        m_grid->site()->viewport()->update();
                        m_grid->site()->showReading();
                    }
                },
                [this] {
                    if (m_grid->hasSite()) {
                        m_grid->site()->showReading();
                    }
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

void DBTableView::clearColumns() {
    m_filter->clearFilters();
    m_filter->sort(-1);
    m_model->clearColumns();
    m_widths.clear();
    m_focusedColumn = 0;
    emit changed();
}

void DBTableView::setFilterRowVisible(bool visible) {
    m_filterRowVisible = visible;
    emit changed();
}

void DBTableView::setFilterRowEmptyText(const QString& text) {
    m_filterRowEmptyText = text;
    emit changed();
}

void DBTableView::focusFilterRow() {
    m_grid->site()->focusFilterRow();
}

void DBTableView::setFocusedColumn(int column) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    m_focusedColumn = column;
    emit changed();
}

int DBTableView::focusedRowIndex() const {
    const DataSet* dataSet = m_model->dataSet();
    if (!dataSet || !dataSet->active()) {
        return -1;
    }
    return m_filter->mapFromSource(m_model->index(dataSet->viewCurrentRow(), 0)).row();
}

void DBTableView::setFocusedRowIndex(int index) {
    DataSet* dataSet = m_model->dataSet();
    const int rows = m_filter->rowCount();
    if (!dataSet || !dataSet->active() || rows == 0) {
        return;
    }
    const QModelIndex shown = m_filter->index(std::clamp(index, 0, rows - 1), 0);
    const int record = m_filter->mapToSource(shown).row();
    if (record >= 0) {
        dispatch([&] { dataSet->setRecNo(record + 1); });
    }
}

void DBTableView::setColumnAutoWidth(bool on) {
    m_columnAutoWidth = on;
    emit changed();
}

void DBTableView::setGridMode(bool on) {
    m_gridMode = on;
    // The data controller decides how many rows it reads: a query in grid mode reads them page
    // by page as they are shown; otherwise it reads them all, so that the filter row and the
    // order act on every row. A query already open is read again in the new way.
    DataSet* dataSet = m_model->dataSet();
    auto* rows = dynamic_cast<DatabaseRows*>(dataSet);
    if (!rows) {
        return;
    }
    if (!dataSet->active() || rows->readsInPages() == on) {
        rows->setGridMode(on);
        return;
    }
    dispatch([&] {
        dataSet->close();
        rows->setGridMode(on);
        dataSet->open();
    });
}

void DBTableView::setStatusLineVisible(bool visible) {
    m_statusLineVisible = visible;
    emit changed();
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

GridFilterRowEdit::GridFilterRowEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    // Reached by a click or from the rows, never by Tab.
    setFocusPolicy(Qt::ClickFocus);
}

// Esc, which the box leaves alone, goes on to the window: a dialog closes on it.
void GridFilterRowEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Taken here, Enter never reaches the window's default button.
            event->accept();
            emit leftForTheRows();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            // Within the text the arrows move the caret; past its ends, to the next cell.
            if (event->modifiers() == Qt::NoModifier && !hasSelectedText()) {
                const bool left = event->key() == Qt::Key_Left;
                if (cursorPosition() == (left ? 0 : int(text().size()))) {
                    event->accept();
                    emit steppedAside(left ? -1 : 1);
                    return;
                }
            }
            QLineEdit::keyPressEvent(event);
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

void GridFilterRowEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        emit focusLeft();
    }
}

GridFilterRow::GridFilterRow(DBTableView* view, QHeaderView* header, QWidget* parent)
    : QWidget(parent), m_view(view), m_header(header), m_editor(new GridFilterRowEdit(this)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_editor->hide();
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_view->filter()->setColumnFilter(m_edited, text);
        showEmptyTextInEditor();
    });
    connect(m_editor, &GridFilterRowEdit::focusLeft, this, &GridFilterRow::closeEditor);
    connect(header, &QHeaderView::sectionResized, this, &GridFilterRow::followHeader);
}

void GridFilterRow::edit(int column) {
    if (column != m_edited) {
        m_edited = column;
        m_editor->setText(m_view->filterRowText(column));
    }
    m_editor->setGeometry(editorRect(column));
    showEmptyTextInEditor();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    update();
}

void GridFilterRow::closeEditor() {
    if (m_edited < 0) {
        return;
    }
    m_edited = -1;
    m_editor->hide();
    update();
}

bool GridFilterRow::hasNoFilter() const {
    for (int column = 0; column < m_view->columnCount(); ++column) {
        if (!m_view->filterRowText(column).isEmpty()) {
            return false;
        }
    }
    return true;
}

bool GridFilterRow::showsEmptyText() const {
    return m_edited < 0 && hasNoFilter();
}

void GridFilterRow::showEmptyTextInEditor() {
    // Edited before anything is typed, the cell still tells what the row is for.
    m_editor->setPlaceholderText(hasNoFilter() ? m_view->filterRowEmptyText() : QString());
}

void GridFilterRow::followHeader() {
    if (m_edited >= 0) {
        m_editor->setGeometry(editorRect(m_edited));
    }
    update();
}

QRect GridFilterRow::editorRect(int column) const {
    // The cell's right line and the strip's bottom line stay visible.
    return cellRect(column).adjusted(0, 0, -1, -1);
}

QRect GridFilterRow::cellRect(int column) const {
    return {m_header->sectionViewportPosition(column), 0, m_header->sectionSize(column), height()};
}

void GridFilterRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (showsEmptyText()) {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_view->filterRowEmptyText());
        return;
    }
    const QColor lines = palette().color(QPalette::Mid);
    for (int column = 0; column < m_view->columnCount(); ++column) {
        const QRect cell = cellRect(column);
        painter.setPen(lines);
        painter.drawLine(cell.topRight(), cell.bottomRight());
        if (column != m_edited) {
            painter.setPen(palette().color(QPalette::Text));
            const QRect inside = cell.adjusted(2, 0, -3, 0);
            painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(m_view->filterRowText(column), Qt::ElideRight,
                                                      inside.width()));
        }
    }
    painter.setPen(lines);
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
}

void GridFilterRow::mousePressEvent(QMouseEvent* event) {
    const int column = m_header->logicalIndexAt(event->position().toPoint().x());
    if (column >= 0) {
        edit(column);
    }
}

GridSite::GridSite(DBTableView* view, QWidget* parent)
    : QTableView(parent),
      m_view(view),
      m_rows(new EvenRowsModel(view, this)),
      m_header(new GridHeader(this)) {
    setHorizontalHeader(m_header);
    m_filterRow = new GridFilterRow(view, m_header, parent);
    m_rows->setSourceModel(view->filter());
    setModel(m_rows);
    setItemDelegate(new FocusedCellDelegate(this));
    m_statusLine = new GridStatusLine(this, parent);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(19);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(true);
    // A click on a column's header orders by it: in memory, or in the database in grid mode.
    // No column is sorted by until then.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    connect(m_filterRow->editor(), &GridFilterRowEdit::leftForTheRows, this, &GridSite::focusRows);
    connect(m_filterRow->editor(), &GridFilterRowEdit::steppedAside, this,
            &GridSite::stepFilterCell);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_filterRow,
            &GridFilterRow::followHeader);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &GridSite::retryReading);
    // A filter or an order rebuilds the rows: the current record's row is found again once they
    // stand, not while the rows are being rebuilt and the selection still names old ones.
    connect(m_rows, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_rowsResetting = true; });
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_rowsResetting = false;
        showCurrentRecord();
        showReading();
    });
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, &GridSite::showReading);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, &GridSite::showReading);
    connect(view->filter(), &FilterModel::workingChanged, this, &GridSite::showReading);
    connect(view, &DBTableView::changed, this, &GridSite::applyColumns);
    applyColumns();
}

GridSite::~GridSite() {
    delete m_filterRow;
    delete m_statusLine;
}

void GridSite::placeIn(const QRect& area) {
    m_area = area;
    if (!area.isValid()) {
        return;
    }
    const int lineHeight =
        m_statusLine->isVisibleTo(parentWidget()) ? m_statusLine->sizeHint().height() : 0;
    setGeometry(area.adjusted(0, 0, 0, -lineHeight));
    m_statusLine->setGeometry(area.left(), area.bottom() + 1 - lineHeight, area.width(),
                              lineHeight);
}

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
    if (m_view->columnAutoWidth()) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fitColumns();
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        for (int i = 0; i < m_view->columnCount(); ++i) {
            setColumnWidth(i, m_view->columnWidth(i));
        }
    }
    if (m_filterRow->editedColumn() >= m_view->columnCount()) {
        m_filterRow->closeEditor();
    }
    m_filterRow->setVisible(m_view->filterRowVisible());
    if (m_statusLine->isVisibleTo(parentWidget()) != m_view->statusLineVisible()) {
        m_statusLine->setVisible(m_view->statusLineVisible());
        placeIn(m_area);
    }
    showReading();
    const int stripHeight =
        m_view->filterRowVisible() ? m_filterRow->editor()->sizeHint().height() : 0;
    if (stripHeight != m_header->filterRowHeight()) {
        m_header->setFilterRowHeight(stripHeight);
        updateGeometries();
    }
    m_filterRow->update();
    showCurrentRecord();
}

void GridSite::fitColumns() {
    int total = 0;
    for (int i = 0; i < m_view->columnCount(); ++i) {
        total += m_view->columnWidth(i);
    }
    if (total <= 0) {
        return;
    }
    // Each column ends where its share of the width ends, so the rounding never adds up.
    const int available = viewport()->width();
    int sum = 0;
    int end = 0;
    for (int i = 0; i < m_view->columnCount(); ++i) {
        sum += m_view->columnWidth(i);
        const int start = end;
        end = int(qint64(sum) * available / total);
        setColumnWidth(i, end - start);
    }
}

void GridSite::focusFilterRow() {
    if (m_view->filterRowVisible() && m_view->columnCount() > 0) {
        m_filterRow->edit(std::min(m_view->focusedColumn(), m_view->columnCount() - 1));
    }
}

void GridSite::focusRows() {
    // The rows take the focus in the column of the filter cell left.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (row < m_rows->rowCount()) {
        setCurrentIndex(m_rows->index(row, m_view->focusedColumn()));
    }
    setFocus(Qt::OtherFocusReason);
}

void GridSite::stepFilterCell(int step) {
    const int column = m_filterRow->editedColumn() + step;
    if (column < 0 || column >= m_view->columnCount()) {
        return;
    }
    m_view->m_focusedColumn = column;
    if (currentIndex().isValid()) {
        // Shown as the current cell, and scrolled to as Down would scroll to it.
        m_following = true;
        selectionModel()->setCurrentIndex(m_rows->index(currentIndex().row(), column),
                                          QItemSelectionModel::NoUpdate);
        m_following = false;
    }
    if (m_rows->rowCount() > 0) {
        scrollTo(m_rows->index(std::max(currentIndex().row(), 0), column));
    }
    m_filterRow->edit(column);
    // The caret goes on from the side it came in by.
    GridFilterRowEdit* editor = m_filterRow->editor();
    editor->setCursorPosition(step < 0 ? int(editor->text().size()) : 0);
}

void GridSite::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (m_view->columnAutoWidth()) {
        fitColumns();
    }
    tellRowsOnScreen();
}

void GridSite::updateGeometries() {
    QTableView::updateGeometries();
    placeFilterRow();
}

void GridSite::placeFilterRow() {
    const QRect header = m_header->geometry();
    const int height = m_header->filterRowHeight();
    const QRect strip(header.left(), header.bottom() + 1 - height, header.width(), height);
    m_filterRow->setGeometry(QRect(mapToParent(strip.topLeft()), strip.size()));
    m_filterRow->raise();
    m_filterRow->followHeader();
}

void GridSite::keyPressEvent(QKeyEvent* event) {
    retryReading();
    int key = virtualKeyOf(*event);
    if (m_view->m_onKeyDown && key != 0) {
        dispatch([&] { m_view->m_onKeyDown(key, event->modifiers()); });
        if (key == 0) {
            event->accept();
            return;
        }
    }
    // Up from the first row goes on to the filter row, in the focused column.
    if (event->key() == Qt::Key_Up && m_view->filterRowVisible() && currentIndex().row() <= 0) {
        event->accept();
        focusFilterRow();
        return;
    }
    // Enter belongs to the grid: it must not reach the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Ctrl+Home and Ctrl+End go to the first and the last row in the column the user is in, not to a
// corner: the column that names the row stays in view.
QModelIndex GridSite::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const bool toEnd = action == MoveEnd;
    if ((action == MoveHome || toEnd) && (modifiers & Qt::ControlModifier) &&
        m_rows->rowCount() > 0) {
        const int column =
            currentIndex().isValid() ? currentIndex().column() : m_view->focusedColumn();
        return m_rows->index(toEnd ? m_rows->rowCount() - 1 : 0, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

void GridSite::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (m_view->m_onDblClick) {
        dispatch(m_view->m_onDblClick);
    }
}

void GridSite::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    const auto* rows = dynamic_cast<const DatabaseRows*>(m_view->model()->dataSet());
    const bool loading = rows && rows->loadingRows();
    if (model()->rowCount() == 0 && !loading && !m_view->emptyText().isEmpty()) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_view->emptyText());
    }
    paintReadProblem();
}

QString GridSite::readProblemText() const {
    const auto* rows = dynamic_cast<const DatabaseRows*>(m_view->model()->dataSet());
    switch (rows ? rows->readProblem() : DatabaseRows::ReadProblem::None) {
        case DatabaseRows::ReadProblem::None:
            break;
        case DatabaseRows::ReadProblem::NotSelected:
            return QStringLiteral(
                "Filtro ou ordem não aplicados: as linhas mostradas não estão filtradas nem "
                "ordenadas.");
        case DatabaseRows::ReadProblem::RowsMissing:
            return QStringLiteral(
                "Nem todas as linhas foram lidas do banco de dados: a lista está incompleta.");
    }
    return {};
}

QString GridSite::statusText() const {
    const DataSet* dataSet = m_view->model()->dataSet();
    if (!dataSet || !dataSet->active()) {
        return {};
    }
    const auto* rows = dynamic_cast<const DatabaseRows*>(dataSet);
    if (rows && rows->loadingRows()) {
        return QStringLiteral("Carregando registros…");
    }
    if (searching()) {
        return QStringLiteral("Pesquisando…");
    }
    if (!rows || !rows->readsInPages()) {
        return rowsText(m_rows->rowCount());
    }
    // The foot of the rows says what they lack.
    if (rows->readProblem() != DatabaseRows::ReadProblem::None) {
        return {};
    }
    const int counted = rows->countedRows();
    return counted < 0 ? QStringLiteral("Contando registros…") : rowsText(counted);
}

// The database selecting the rows, or the rows in memory being filtered or ordered.
bool GridSite::searching() const {
    const auto* rows = dynamic_cast<const DatabaseRows*>(m_view->model()->dataSet());
    return (rows && (rows->loadingRows() || (rows->readsInPages() && rows->selecting()))) ||
           m_view->filter()->working();
}

void GridSite::showReading() {
    if (searching()) {
        viewport()->setCursor(Qt::BusyCursor);
    } else {
        viewport()->unsetCursor();
    }
    m_statusLine->update();
}

// Rows a query failed to filter or to read must not pass for the result: a strip across the
// foot of the rows says so until they are read.
void GridSite::paintReadProblem() {
    const QString text = readProblemText();
    if (text.isEmpty()) {
        return;
    }
    QPainter painter(viewport());
    const QRect textArea = viewport()->rect().adjusted(4, 0, -4, -2);
    const int flags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap;
    const int top = painter.boundingRect(textArea, flags, text).top() - 2;
    painter.fillRect(QRect(QPoint(0, top), viewport()->rect().bottomRight()),
                     palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawText(textArea, flags, text);
}

// Rows that could not be read are asked for again when the user moves through the rows, so that
// once the server is back the next key or scroll shows them.
void GridSite::retryReading() {
    if (auto* rows = dynamic_cast<DatabaseRows*>(m_view->model()->dataSet())) {
        rows->retryReading();
    }
}

// A filter's first rows are as many as the site shows, the one cut at its foot included.
void GridSite::tellRowsOnScreen() {
    if (auto* rows = dynamic_cast<DatabaseRows*>(m_view->model()->dataSet())) {
        const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
        rows->setRowsOnScreen(viewport()->height() / rowHeight + 1);
    }
}

// A form that closes leaves its query open: what the query still reads for the rows shown here
// is stopped, Esc, the close box and a confirm alike, and asked for again when they show.
void GridSite::hideEvent(QHideEvent* event) {
    QTableView::hideEvent(event);
    if (auto* rows = dynamic_cast<DatabaseRows*>(m_view->model()->dataSet())) {
        rows->stopReading();
    }
}

void GridSite::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (auto* rows = dynamic_cast<DatabaseRows*>(m_view->model()->dataSet())) {
        rows->resumeReading();
        tellRowsOnScreen();
        m_view->filter()->reselect();
    }
}

void GridSite::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) {
        m_view->m_focusedColumn = current.column();
    }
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

// The current record's row stays highlighted: Ctrl with a key or a click on it would otherwise
// take the highlight off while the record stays the one confirmed.
QItemSelectionModel::SelectionFlags GridSite::selectionCommand(const QModelIndex& index,
                                                               const QEvent*) const {
    return index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                           : QItemSelectionModel::NoUpdate;
}

void GridSite::showCurrentRecord() {
    if (m_rowsResetting) {
        return;
    }
    DataSet* dataSet = m_view->model()->dataSet();
    const int record = dataSet ? dataSet->viewCurrentRow() : -1;
    // The record's row among those the filter lets through; none when it is filtered out.
    const int row = m_view->filter()->mapFromSource(m_view->model()->index(record, 0)).row();
    const QModelIndex target =
        row >= 0 ? m_rows->index(row, m_view->focusedColumn()) : QModelIndex();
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

GridStatusLine::GridStatusLine(GridSite* site, QWidget* parent) : QWidget(parent), m_site(site) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    hide();
}

QSize GridStatusLine::sizeHint() const {
    return {0, fontMetrics().height() + 6};
}

void GridStatusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(rect().topLeft(), rect().topRight());
    const QString text = m_site->statusText();
    if (text.isEmpty()) {
        return;
    }
    QRect area = rect().adjusted(4, 1, -4, 0);
    if (m_site->searching()) {
        // A search still running is marked, apart from the number it will replace.
        const int mark = area.height() - 6;
        const QRect dot(area.left(), area.center().y() - mark / 2, mark, mark);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(dot);
        area.setLeft(dot.right() + 5);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
}

Grid::Grid(QWidget* parent) : QFrame(parent), m_view(new DBTableView(this)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
}

Grid::~Grid() {
    // Hidden while the grid is still whole: hiding stops what the rows read, and what the dataset
    // says of that comes back to this grid.
    if (m_site) {
        m_site->hide();
    }
}

GridSite* Grid::site() {
    if (!m_site) {
        m_site = new GridSite(m_view, this);
        m_site->setFocusPolicy(focusPolicy());
        m_site->placeIn(rect());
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
        m_site->placeIn(rect());
    }
}

}  // namespace platform
