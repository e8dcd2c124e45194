#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

// For the test command, which runs the examples with no one at the keyboard: given
// --confirmar, the example confirms its form by itself once `pronto` says the form is ready, as a
// user would, and gives up after a minute. Call it before showing the form.
inline void confirmaSozinhoSePedido(int argc, char** argv, std::function<bool()> pronto,
                                    std::function<void()> confirma) {
    bool pedido = false;
    for (int i = 1; i < argc; ++i) {
        pedido = pedido || std::strcmp(argv[i], "--confirmar") == 0;
    }
    if (!pedido) {
        return;
    }
    auto* timer = new QTimer(QCoreApplication::instance());
    auto* desde = new QElapsedTimer;
    desde->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (pronto()) {
            timer->stop();
            delete desde;
            confirma();
        } else if (desde->hasExpired(60000)) {
            std::fputs("O formulário não ficou pronto em um minuto.\n", stderr);
            std::exit(2);
        }
    });
    timer->start(50);
}
