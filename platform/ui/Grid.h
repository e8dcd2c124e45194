#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <vector>

#include "platform/ui/Form.h"

namespace platform {

class DataSource;
class DataSetModel;
class Grid;

// How a column shows its field's values.
enum class ColumnDisplay { Plain, Currency };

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

    int addColumn(const GridColumn& column);
    const GridColumn& column(int index) const { return m_columns.at(size_t(index)); }
    int columnCount() const { return int(m_columns.size()); }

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
    std::vector<GridColumn> m_columns;
    QColor m_evenRowColor;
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
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class DataSetModel;
    void applyColumns();
    void showCurrentRecord();

    DBTableView* m_view;
    DataSetModel* m_model;
    bool m_following = false;  // moving to the dataset's record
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
