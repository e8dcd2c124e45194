#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// What a user does once the form is ready for it.
struct Passo {
    std::function<bool()> pronto;
    std::function<void()> faz;
};

// Enter, as typed on the keyboard in `campo`.
inline void teclaEnter(QWidget* campo) {
    campo->setFocus();
    for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QCoreApplication::postEvent(campo, new QKeyEvent(tipo, Qt::Key_Return, Qt::NoModifier));
    }
}

// For the test command, which runs the examples with no one at the keyboard: given
// --confirmar, the example takes its steps by itself, each once the form is ready for it, and
// gives up after a minute. Call it before showing the form.
inline void confirmaSozinhoSePedido(int argc, char** argv, std::vector<Passo> passos) {
    bool pedido = false;
    for (int i = 1; i < argc; ++i) {
        pedido = pedido || std::strcmp(argv[i], "--confirmar") == 0;
    }
    if (!pedido) {
        return;
    }
    auto* timer = new QTimer(QCoreApplication::instance());
    auto restantes = std::make_shared<std::vector<Passo>>(std::move(passos));
    auto desde = std::make_shared<QElapsedTimer>();
    desde->start();
    QObject::connect(timer, &QTimer::timeout, [timer, restantes, desde] {
        if (restantes->empty()) {
            timer->stop();
        } else if (restantes->front().pronto()) {
            const Passo passo = restantes->front();
            restantes->erase(restantes->begin());
            passo.faz();
        } else if (desde->hasExpired(60000)) {
            std::fputs("O formulário não ficou pronto em um minuto.\n", stderr);
            std::exit(2);
        }
    });
    timer->start(50);
}
