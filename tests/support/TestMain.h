#pragma once

#include <QTest>

#include "platform/ui/Application.h"

// Like QTEST_MAIN, but with the program's own application object, so tests see the same event
// dispatch, message hook and error handler as the program.
#define VANTREL_TEST_MAIN(TestClass)             \
    int main(int argc, char** argv) {            \
        platform::Application app(argc, argv);   \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestClass test;                          \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&test, argc, argv);  \
    }
