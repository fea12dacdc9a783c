#pragma once

#include <QApplication>

// One application object for the whole test program (Qt allows only one). It is never
// destroyed: Qt's font caches are torn down only partly at exit, which leak checkers report.
inline QApplication& qtTestApp() {
    static int argc = 1;
    static char name[] = "tamsel_onboarding_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
