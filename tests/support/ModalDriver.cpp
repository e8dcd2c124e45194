#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace testing_support {

void onNextModal(std::function<void(QWidget* modal)> action) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto timer = std::make_shared<QTimer>();
    auto tries = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer.get(), &QTimer::timeout, [timer, tries, before, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // Gives up after a generous number of polls so that a test fails instead of hanging.
        if (++*tries > 2000) {
            timer->stop();
            return;
        }
        if (!modal || modal == before || !modal->isVisible()) {
            return;
        }
        timer->stop();
        action(modal);
    });
    timer->start();
}

void answerNextMessage(SeenMessage& seen, const QString& press) {
    onNextModal([&seen, press](QWidget* modal) {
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
