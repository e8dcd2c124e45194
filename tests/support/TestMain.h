#pragma once

#include <QTest>
#include <cstdio>

#include "platform/Application.h"

// Like QTEST_MAIN, but with the program's own application object, so tests see the same event
// dispatch, message hook and error handler as the program.
// A run meant for a real X server reports itself skipped (exit code 77) when there is none.
#define VANTREL_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char** argv) {                                                        \
        if (qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY")) { \
            std::fputs("SKIP: no X server on DISPLAY\n", stdout);                            \
            return 77;                                                                       \
        }                                                                                    \
        platform::Application app(argc, argv);                                               \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                             \
        TestClass test;                                                                      \
        QTEST_SET_MAIN_SOURCE_PATH                                                           \
        return QTest::qExec(&test, argc, argv);                                              \
    }
