/*
 * Shows captions as exclusive radio buttons in a grid of columns, with the button group's checked
 * id as the selection. Setting items or columns rebuilds every button and then restores the index.
 * m_pendingIndex keeps a requested index until buttons exist for it. Checking a button, by click,
 * arrow key or setItemIndex, moves the single tab stop and emits itemIndexChanged.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <algorithm>

namespace platform {

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_grid(new QGridLayout(this)) {
    m_group->setExclusive(true);
    m_grid->setContentsMargins(8, 4, 8, 4);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(2);
    setFocusPolicy(Qt::NoFocus);
    // Fires for the button going off as well. Only the newly checked one moves the tab stop and is
    // reported, so clearing the selection emits nothing.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            updateTabStop();
            Q_EMIT itemIndexChanged(id);
        }
    });
}

void RadioGroup::setItems(const QStringList& items) {
    const int keep = itemIndex();
    m_items = items;
    rebuild();
    // With nothing checked, an index asked for before the items came is applied now. For example,
    // setItemIndex(2) on an empty group, followed by three items, checks the third.
    setItemIndex(keep >= 0 ? keep : m_pendingIndex);
}

void RadioGroup::setColumns(int columns) {
    m_columns = qMax(1, columns);
    const int keep = itemIndex();
    rebuild();
    setItemIndex(keep);
}

int RadioGroup::itemIndex() const {
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    m_pendingIndex = index;
    if (index >= 0 && index < int(m_buttons.size())) {
        m_buttons[size_t(index)]->setChecked(true);
    } else if (QAbstractButton* checked = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
        // moment. An out-of-range index such as -1 thus clears the selection.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

RadioGroupButton* RadioGroup::button(int index) const {
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)] : nullptr;
}

void RadioGroup::rebuild() {
    for (RadioGroupButton* old : m_buttons) {
        m_group->removeButton(old);
        delete old;
    }
    m_buttons.clear();
    for (int column = 0; column < m_columns; ++column) {
        m_grid->setColumnStretch(column, 1);
    }
    for (int i = 0; i < m_items.size(); ++i) {
        auto* button = new RadioGroupButton(m_items[i], this);
        button->installEventFilter(this);
        m_group->addButton(button, i);
        // The last item spans the rest of its row, so a long caption there is not cut.
        const int column = i % m_columns;
        // Example: five items in two columns put the last at row 2, column 0, spanning both
        // columns.
        const int span = i == m_items.size() - 1 ? m_columns - column : 1;
        m_grid->addWidget(button, i / m_columns, column, 1, span);
        m_buttons.push_back(button);
    }
    // Later tab stops follow the group, not its buttons in creation order.
    for (int i = 1; i < int(m_buttons.size()); ++i) {
        setTabOrder(m_buttons[size_t(i - 1)], m_buttons[size_t(i)]);
    }
    updateTabStop();
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QGroupBox::eventFilter(watched, event);
    }
    const auto position = std::find(m_buttons.begin(), m_buttons.end(), watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    int step = 0;
    if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) {
        step = 1;
    } else if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) {
        step = -1;
    }
    // Other keys, arrows with any modifier but the keypad's, and events on objects that are not
    // these buttons go on as usual.
    if (step == 0 || position == m_buttons.end() || key->modifiers() & ~Qt::KeypadModifier) {
        return QGroupBox::eventFilter(watched, event);
    }
    const int count = int(m_buttons.size());
    // Wraps both ways: with three items, Up on index 0 gives (0 - 1 + 3) % 3 = 2.
    const int next = (int(position - m_buttons.begin()) + step + count) % count;
    // Checking first makes the new button the tab stop before it takes the focus.
    setItemIndex(next);
    m_buttons[size_t(next)]->setFocus(Qt::TabFocusReason);
    return true;
}

void RadioGroup::updateTabStop() {
    // The group is one tab stop: the checked button, or the first while none is checked.
    QAbstractButton* stop = m_group->checkedButton();
    if (!stop && !m_buttons.empty()) {
        stop = m_buttons.front();
    }
    for (RadioGroupButton* button : m_buttons) {
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    setFocusProxy(stop);
}

}  // namespace platform
