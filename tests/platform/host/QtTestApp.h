#pragma once

#include <QApplication>

// One application object for the whole test program (Qt allows only one).
inline QApplication& qtTestApp() {
    static int argc = 1;
    static char name[] = "tamsel_host_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
