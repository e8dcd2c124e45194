#pragma once

#include <QChar>
#include <Qt>
#include <QtGlobal>
#include <functional>

class QEvent;
class QObject;

namespace platform {

// One input event seen as the message record a message hook reads and may rewrite.
struct Message {
    QObject* receiver = nullptr;
    unsigned message = 0;  // wm::KeyDown, wm::LButtonDown, …
    quintptr wParam = 0;   // for key messages: the virtual-key code
    qintptr lParam = 0;    // for key messages: the repeat count
    QEvent* event = nullptr;
};

// The application's replaceable handlers.
using MessageEvent = std::function<void(Message& message, bool& handled)>;
using IdleEvent = std::function<void(QObject* sender, bool& done)>;
using NotifyEvent = std::function<void(QObject* sender)>;
using HelpEvent = std::function<bool(quint16 command, qintptr data, bool& callHelp)>;

// Forms' and controls' handlers. A key-down handler that sets `key` to 0 swallows the key. A
// key-press handler sees each typed character (Enter, Esc, Backspace and the Ctrl letters
// included) before the control does; setting it to the null character drops it.
using KeyEvent = std::function<void(int& key, Qt::KeyboardModifiers shift)>;
using KeyPressEvent = std::function<void(QChar& key)>;
using CloseEvent = std::function<void()>;

}  // namespace platform
