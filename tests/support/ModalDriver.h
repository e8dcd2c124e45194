#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace testing_support {

// Acts on the next modal window that opens: `action` runs from a queued call once a modal
// window other than the one active now is showing. Use it before the call that opens the window.
void onNextModal(std::function<void(QWidget* modal)> action);

// What a standard message box showed.
struct SeenMessage {
    QString title;
    QString text;
    QStringList buttons;  // captions, in order
    bool seen = false;
};

// Records the next message box into `seen` and presses the button with caption `press`
// (the first button when empty).
void answerNextMessage(SeenMessage& seen, const QString& press = QString());

}  // namespace testing_support
