#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace testing_support {

// Watches for the next modal window until it has been acted on or the scope that armed the
// watch ends. A watch that outlived its test would act on a later test's window, with
// references into the stack of a test that has returned.
class [[nodiscard]] ModalWatch {
public:
    explicit ModalWatch(std::unique_ptr<QTimer> poll);
    ModalWatch(ModalWatch&&) noexcept;
    ModalWatch& operator=(ModalWatch&&) noexcept;
    ~ModalWatch();

private:
    std::unique_ptr<QTimer> m_poll;
};

// Acts on the next modal window that opens: `action` runs from a queued call once a modal
// window other than the one active now is showing. Arm it before the call that opens the window
// and keep the watch until that call has returned.
ModalWatch onNextModal(std::function<void(QWidget* modal)> action);

// What a standard message box showed.
struct SeenMessage {
    QString title;
    QString text;
    QStringList buttons;  // captions, in order
    bool seen = false;
};

// Records the next message box into `seen` and presses the button with caption `press`
// (the first button when empty).
ModalWatch answerNextMessage(SeenMessage& seen, const QString& press = QString());

}  // namespace testing_support
