#pragma once

class QWidget;

namespace platform {

// The next-dialog-control request: moves the focus from the focused control to the next (or the
// previous) control in the tab order of the window that holds `within`.
void nextDialogControl(QWidget* within, bool previous);

// Puts a control into Tab's walk through the window or takes it out; a control out of it still
// takes the focus when clicked. Acts on the control that holds the focus for it.
void setTabStop(QWidget* control, bool on);
bool isTabStop(const QWidget* control);

}  // namespace platform
