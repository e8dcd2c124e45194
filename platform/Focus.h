#pragma once

class QWidget;

namespace platform {

// The next-dialog-control request: moves the focus from the focused control to the next (or the
// previous) control in the tab order of the window that holds `within`.
void nextDialogControl(QWidget* within, bool previous);

}  // namespace platform
