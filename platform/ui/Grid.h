#pragma once

#include <QAbstractProxyModel>
#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

#include "platform/data/FilterModel.h"
#include "platform/data/TableModel.h"
#include "platform/ui/Form.h"

namespace platform {

class DataSet;
class DataSource;
class Grid;
class GridHeader;

// A run-time column, bound to a field of the view's dataset by name.
struct GridColumn {
    QString caption;
    QString fieldName;
    // None follows the field (TableColumn).
    std::optional<Qt::Alignment> alignment = std::nullopt;
    int width = 64;
    ColumnDisplay display = ColumnDisplay::Plain;
};

// What a grid shows and how it answers: one read-only row per record of its data source's
// dataset, in run-time columns. The focused row is the dataset's current record, both ways.
class DBTableView : public QObject {
    Q_OBJECT

public:
    explicit DBTableView(Grid* grid);

    Grid* grid() const { return m_grid; }

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);

    // The table the grid shows: the dataset's rows in the run-time columns, and the rows of it
    // that the column filters let through, in the order sorted by.
    TableModel* model() const { return m_model; }
    FilterModel* filter() const { return m_filter; }
    int addColumn(const GridColumn& column);
    int columnWidth(int index) const { return m_widths.at(size_t(index)); }
    int columnCount() const { return int(m_widths.size()); }
    // Removes every column, with the filters typed for them and the order: a view used again
    // starts from none.
    void clearColumns();

    // The strip under the column header where the user types a filter for each column, applied
    // as it is typed. While nothing is typed there it says its empty text across.
    bool filterRowVisible() const { return m_filterRowVisible; }
    void setFilterRowVisible(bool visible);
    QString filterRowEmptyText() const { return m_filterRowEmptyText; }
    void setFilterRowEmptyText(const QString& text);
    QString filterRowText(int column) const { return m_filter->columnFilter(column); }
    // Puts the keyboard focus into the filter row's cell of the focused column, so that typing
    // filters that column; nothing happens while the filter row is hidden.
    void focusFilterRow();

    // The column of the current cell; a column out of range is ignored.
    int focusedColumn() const { return m_focusedColumn; }
    void setFocusedColumn(int column);
    // The current record's index among the rows shown, -1 when it has none; an index past
    // either end stands for the row at that end.
    int focusedRowIndex() const;
    void setFocusedRowIndex(int index);

    // The columns shrink or stretch in proportion to their widths to fill the grid's width.
    bool columnAutoWidth() const { return m_columnAutoWidth; }
    void setColumnAutoWidth(bool on);

    // Whether a query shown reads its rows in pages as they are shown, or all of them at once.
    bool gridMode() const { return m_gridMode; }
    void setGridMode(bool on);

    // What the grid says in place of rows when there is none to show; empty says nothing.
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString& text);

    // A line under the rows that says how many there are, and that a search is running.
    bool statusLineVisible() const { return m_statusLineVisible; }
    void setStatusLineVisible(bool visible);

    // The colour of the 2nd, 4th … rows; an invalid colour leaves them alone.
    QColor evenRowColor() const { return m_evenRowColor; }
    void setEvenRowColor(const QColor& color);

    void setOnKeyDown(KeyEvent handler) { m_onKeyDown = std::move(handler); }
    void setOnDblClick(std::function<void()> handler) { m_onDblClick = std::move(handler); }

Q_SIGNALS:
    void changed();

private:
    friend class GridSite;
    void keepCurrentRecordShown();

    Grid* m_grid;
    QPointer<DataSource> m_source;
    TableModel* m_model;
    FilterModel* m_filter;
    std::vector<int> m_widths;
    QColor m_evenRowColor;
    QString m_emptyText;
    bool m_filterRowVisible = false;
    QString m_filterRowEmptyText;
    int m_focusedColumn = 0;
    bool m_columnAutoWidth = false;
    bool m_gridMode = true;
    bool m_statusLineVisible = false;
    KeyEvent m_onKeyDown;
    std::function<void()> m_onDblClick;
};

// The box in which a filter row's cell is edited.
class GridFilterRowEdit : public QLineEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxGridFilterRowEdit")

public:
    explicit GridFilterRowEdit(QWidget* parent);

Q_SIGNALS:
    // Down or Enter: the user goes on to the rows.
    void leftForTheRows();
    // Left at the start of the text or Right at its end: the user goes on to the cell of the
    // column before (-1) or after (1).
    void steppedAside(int step);
    // The focus went to another control; another window taking it for a while does not count.
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A grid's filter row: one cell per column under the header's sections, painted, and one box
// that edits the cell clicked.
class GridFilterRow : public QWidget {
    Q_OBJECT

public:
    GridFilterRow(DBTableView* view, QHeaderView* header, QWidget* parent);

    GridFilterRowEdit* editor() const { return m_editor; }
    // The column whose cell is being edited, -1 when none is.
    int editedColumn() const { return m_edited; }
    void edit(int column);
    void closeEditor();
    // Whether the strip says the view's filter row empty text in place of its cells.
    bool showsEmptyText() const;
    // Follows the header's sections as they are resized or scrolled.
    void followHeader();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect cellRect(int column) const;
    QRect editorRect(int column) const;
    bool hasNoFilter() const;
    void showEmptyTextInEditor();

    DBTableView* m_view;
    QHeaderView* m_header;
    GridFilterRowEdit* m_editor;
    int m_edited = -1;
};

class GridSite;

// The line under a grid's rows that says what the rows are: their number, or that they are
// being searched or counted.
class GridStatusLine : public QWidget {
    Q_OBJECT

public:
    GridStatusLine(GridSite* site, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GridSite* m_site;
};

// The window in which a grid shows its rows and takes the focus.
class GridSite : public QTableView {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxGridSite")

public:
    explicit GridSite(DBTableView* view, QWidget* parent);
    ~GridSite() override;

    GridFilterRow* filterRow() const { return m_filterRow; }
    void focusFilterRow();
    // Gives the rows the focus, on the current row or else on the first.
    void focusRows();
    // What the strip at the foot of the rows says about rows a query failed to read or to
    // filter; empty when they are what was asked for.
    QString readProblemText() const;
    // What the status line under the rows says; empty when it says nothing.
    QString statusText() const;
    // Whether the rows shown wait for a filter or an order still being worked out, by the
    // database or in memory.
    bool searching() const;
    GridStatusLine* statusLine() const { return m_statusLine; }
    // Takes `area` of the grid: the rows and, under them, the status line when it shows.
    void placeIn(const QRect& area);
    // The status line and the cursor follow what the dataset reads.
    void showReading();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void applyColumns();
    void fitColumns();
    void placeFilterRow();
    void showCurrentRecord();
    void paintReadProblem();
    void retryReading();
    void tellRowsOnScreen();
    void stepFilterCell(int step);

    DBTableView* m_view;
    QAbstractProxyModel* m_rows;
    GridHeader* m_header;
    // A child of the grid, not of the site: the keys typed into it never reach the site's key
    // handler, and those it leaves go on to the window.
    QPointer<GridFilterRow> m_filterRow;
    QPointer<GridStatusLine> m_statusLine;  // a child of the grid too, under the site
    QRect m_area;                           // of the grid, for the site and the status line
    QPointer<DataSet> m_followed;           // the dataset whose current record the site shows
    bool m_following = false;               // moving to the dataset's record
    bool m_rowsResetting = false;
};

// The grid control. Its site is made when the grid is first shown or asked for it, so that a
// form that is created and never shown pays nothing for a table.
class Grid : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxGrid")

public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    DBTableView* view() const { return m_view; }
    GridSite* site();
    bool hasSite() const { return m_site != nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DBTableView* m_view;
    GridSite* m_site = nullptr;
};

}  // namespace platform
