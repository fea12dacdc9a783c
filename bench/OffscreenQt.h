#pragma once

#include <QApplication>

namespace tamsel::bench {

// Qt for the off-screen panels, made once per benchmark program.
inline void offscreenQt() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

}  // namespace tamsel::bench
