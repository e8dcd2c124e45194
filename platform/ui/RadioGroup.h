#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QGridLayout;

namespace platform {

// One button of a radio group.
class RadioGroupButton : public QRadioButton {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxCustomRadioGroupButton")

public:
    using QRadioButton::QRadioButton;
};

// A captioned group of radio buttons laid out in columns, row by row.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxRadioGroup")
    Q_PROPERTY(QStringList Items READ items WRITE setItems)
    Q_PROPERTY(int Columns READ columns WRITE setColumns)
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    // -1 when no item is selected.
    int itemIndex() const;
    void setItemIndex(int index);

    RadioGroupButton* button(int index) const;

Q_SIGNALS:
    void itemIndexChanged(int index);

protected:
    // The arrows step through the items in index order and wrap, whatever the layout.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void updateTabStop();

    QStringList m_items;
    int m_columns = 1;
    int m_pendingIndex = -1;
    QButtonGroup* m_group;
    QGridLayout* m_grid;
    std::vector<RadioGroupButton*> m_buttons;
};

}  // namespace platform
