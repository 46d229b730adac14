#pragma once

#include "toolkit/application/Application.h"

#include <QTest>

// QTEST_MAIN with the program's own application object, so that a handler's error reaches the
// standard error report as it does in the program, instead of Qt's event loop.
#define APPLICATION_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        Application application(argc, argv);                                                                           \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                               \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
