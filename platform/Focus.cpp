#include "platform/Focus.h"

#include <QWidget>

namespace platform {
namespace {

// Reaches QWidget's protected tab-order walk, which starts at the window's focused control.
struct FocusChain : QWidget {
    static bool move(QWidget* widget, bool next) {
        return (widget->*&FocusChain::focusNextPrevChild)(next);
    }
};

}  // namespace

void nextDialogControl(QWidget* within, bool previous) {
    if (within) {
        FocusChain::move(within, !previous);
    }
}

}  // namespace platform
