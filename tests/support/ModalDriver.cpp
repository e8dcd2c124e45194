#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace testing_support {

void onNextModal(std::function<void(QWidget* modal)> action) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    // Deletes itself once it has acted or given up.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries = 0, before, action]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        // Gives up after a generous number of polls so that a test fails instead of hanging.
        if (++tries > 2000) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!modal || modal == before || !modal->isVisible()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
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
