#pragma once

#include <QAbstractProxyModel>
#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

#include "platform/data/FilterModel.h"
#include "platform/data/TableModel.h"
#include "platform/ui/Form.h"

namespace platform {

class DataSet;
class DataSource;
class Grid;

// A run-time column, bound to a field of the view's dataset by name.
struct GridColumn {
    QString caption;
    QString fieldName;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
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

    // What the grid says in place of rows when there is none to show; empty says nothing.
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString& text);

    // The colour of the 2nd, 4th … rows; an invalid colour leaves them alone.
    QColor evenRowColor() const { return m_evenRowColor; }
    void setEvenRowColor(const QColor& color);

    void setOnKeyDown(KeyEvent handler) { m_onKeyDown = std::move(handler); }
    void setOnDblClick(std::function<void()> handler) { m_onDblClick = std::move(handler); }

Q_SIGNALS:
    void changed();

private:
    friend class GridSite;
    Grid* m_grid;
    QPointer<DataSource> m_source;
    TableModel* m_model;
    FilterModel* m_filter;
    std::vector<int> m_widths;
    QColor m_evenRowColor;
    QString m_emptyText;
    KeyEvent m_onKeyDown;
    std::function<void()> m_onDblClick;
};

// The window in which a grid shows its rows and takes the focus.
class GridSite : public QTableView {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxGridSite")

public:
    explicit GridSite(DBTableView* view, QWidget* parent);
    ~GridSite() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyColumns();
    void showCurrentRecord();

    DBTableView* m_view;
    QAbstractProxyModel* m_rows;
    QPointer<DataSet> m_followed;  // the dataset whose current record the site shows
    bool m_following = false;      // moving to the dataset's record
};

// The grid control. Its site is made when the grid is first shown or asked for it, so that a
// form that is created and never shown pays nothing for a table.
class Grid : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxGrid")

public:
    explicit Grid(QWidget* parent = nullptr);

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
