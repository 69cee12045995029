#pragma once

#include "TApplication.h"

#include <QTest>

// Runs a Qt Test object inside the program's own application object, so that the tests see
// the message loop, error reporting and form ownership that the program has.
#define TAPPLICATION_TEST_MAIN(TestObject)                                                         \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        TApplication application(argv[0]);                                                         \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
