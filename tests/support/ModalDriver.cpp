#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace testing_support {

ModalWatch::ModalWatch(std::unique_ptr<QTimer> poll) : m_poll(std::move(poll)) {}
ModalWatch::ModalWatch(ModalWatch&&) noexcept = default;
ModalWatch& ModalWatch::operator=(ModalWatch&&) noexcept = default;
ModalWatch::~ModalWatch() = default;

ModalWatch onNextModal(std::function<void(QWidget* modal)> action) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(5);
    QObject::connect(poll.get(), &QTimer::timeout, poll.get(),
                     [timer = poll.get(), before, action] {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (!modal || modal == before || !modal->isVisible()) {
                             return;
                         }
                         timer->stop();
                         action(modal);
                     });
    poll->start();
    return ModalWatch(std::move(poll));
}

ModalWatch answerNextMessage(SeenMessage& seen, const QString& press) {
    return onNextModal([&seen, press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            modal->close();
            return;
        }
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons.clear();
        QAbstractButton* target = nullptr;
        const auto buttons = box->buttons();
        for (QAbstractButton* button : buttons) {
            seen.buttons << button->text();
            if (!target && (press.isEmpty() || button->text() == press)) {
                target = button;
            }
        }
        if (target) {
            target->click();
        } else {
            box->close();
        }
    });
}

}  // namespace testing_support
