#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace tamsel::test {

// A window of the program with two fields, shown and asked to be key, the second field holding
// the focus: what a modal window over it must give the keys back to.
struct KeyedWindow {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);

    KeyedWindow() {
        second->move(0, 40);
        window.setGeometry(200, 200, 300, 120);
        window.show();
        window.activateWindow();
        second->setFocus();
    }

    // Whether the window system has made it key within a few turns of the event loop.
    bool becomesKey() {
        for (int i = 0; i < 50 && QApplication::activeWindow() != &window; ++i) QApplication::processEvents();
        return QApplication::activeWindow() == &window;
    }
};

}  // namespace tamsel::test
