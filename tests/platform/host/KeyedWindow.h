#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

namespace tamsel::test {

// How long a test waits for what the window system does: generous, for a busy machine.
constexpr int windowSystemBound = 10'000;

// Turns the event loop until `holds` does, for at most `windowSystemBound`; tells whether it holds.
inline bool pumpUntil(const std::function<bool()>& holds) {
    if (holds()) return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (holds()) loop.quit();
    });
    look.start(5);
    QTimer::singleShot(windowSystemBound, &loop, &QEventLoop::quit);
    loop.exec();
    return holds();
}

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

    // Whether the window system makes it key.
    bool becomesKey() {
        return pumpUntil([this] { return QApplication::activeWindow() == &window; });
    }
};

// A key pressed and released where the window system sends the keys.
inline void pressKey(Qt::Key key) {
    QWindow* focus = QGuiApplication::focusWindow();
    if (!focus) return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier), release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &press);
    QCoreApplication::sendEvent(focus, &release);
}

// A user who acts on what the screen shows once it shows it: takes its steps in order, each once
// what it waits for holds, looking at every turn of whichever event loop runs (a menu's or an
// alert's own included). Once `windowSystemBound` has passed without a step, it gives up and
// closes every menu and modal window that opens, so the test ends and tells what it missed.
class ScriptedUser {
public:
    struct Step {
        std::function<bool()> sees;
        std::function<void()> acts;
    };

    explicit ScriptedUser(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&look_, &QTimer::timeout, [this] {
            if (done()) return look_.stop();
            if (sinceStep_.hasExpired(windowSystemBound)) {
                while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                return;
            }
            if (!steps_[next_].sees()) return;
            sinceStep_.restart();
            steps_[next_++].acts();
        });
        sinceStep_.start();
        look_.start(5);
    }

    // Whether every step was taken.
    bool done() const { return next_ == steps_.size(); }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    QElapsedTimer sinceStep_;
    QTimer look_;
};

}  // namespace tamsel::test
