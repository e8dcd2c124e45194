/*
 * Moves focus along a window's tab order, and sets or reads whether a control is a tab stop,
 * acting on the end of its focus-proxy chain.
 */
#include "platform/ui/Focus.h"

#include <QWidget>

namespace platform {
namespace {

// Reaches QWidget's protected tab-order walk, which starts at the window's focused control.
struct FocusChain : QWidget {
    static bool move(QWidget* widget, bool next) {
        // The member pointer is taken through the derived class, where the protected member is
        // accessible.
        return (widget->*&FocusChain::focusNextPrevChild)(next);
    }
};

}  // namespace

void nextDialogControl(QWidget* within, bool previous) {
    if (within) {
        FocusChain::move(within, !previous);
    }
}

namespace {

QWidget* focusTarget(QWidget* control) {
    while (control->focusProxy()) {
        control = control->focusProxy();
    }
    return control;
}

}  // namespace

void setTabStop(QWidget* control, bool on) {
    focusTarget(control)->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

bool isTabStop(const QWidget* control) {
    // A tab stop is a control whose policy holds the TabFocus bit, as StrongFocus does.
    return focusTarget(const_cast<QWidget*>(control))->focusPolicy() & Qt::TabFocus;
}

}  // namespace platform
