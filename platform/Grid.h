#pragma once

#include <QColor>
#include <QFrame>
#include <QTableView>
#include <functional>
#include <vector>

#include "platform/Form.h"

namespace platform {

class DataSource;
class DataSetModel;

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

// The table view of a grid: one row per record of its data source's dataset, read-only. The
// focused row is the dataset's current record, both ways.
class DBTableView : public QTableView {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxGridSite")

public:
    explicit DBTableView(QWidget* parent = nullptr);
    ~DBTableView() override;

    DataSource* dataSource() const;
    void setDataSource(DataSource* source);

    int addColumn(const GridColumn& column);
    const GridColumn& column(int index) const { return m_columns.at(size_t(index)); }
    int columnCount() const { return int(m_columns.size()); }

    // The colour of the 2nd, 4th … rows; an invalid colour leaves them alone.
    QColor evenRowColor() const { return m_evenRowColor; }
    void setEvenRowColor(const QColor& color);

    void setOnKeyDown(KeyEvent handler) { m_onKeyDown = std::move(handler); }
    void setOnDblClick(std::function<void()> handler) { m_onDblClick = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class DataSetModel;
    void showCurrentRecord();

    std::vector<GridColumn> m_columns;
    DataSetModel* m_model;
    QColor m_evenRowColor;
    KeyEvent m_onKeyDown;
    std::function<void()> m_onDblClick;
    bool m_following = false;  // moving the view to the dataset's record
};

// The grid control: a frame around its table view, which takes the focus for it.
class Grid : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxGrid")

public:
    explicit Grid(QWidget* parent = nullptr);
    DBTableView* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DBTableView* m_view;
};

}  // namespace platform
