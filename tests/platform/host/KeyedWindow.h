#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <functional>
#include <optional>
#include <source_location>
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
// alert's own included). Once `windowSystemBound` has passed without a step since it first
// looked (the machine may be busy long before an event loop turns), it gives up and closes every
// menu and modal window that opens, so the test ends; a user whose steps are not all taken by
// its end fails the test, telling which it missed. `now` is its clock, in milliseconds.
class ScriptedUser {
public:
    struct Step {
        std::function<bool()> sees;
        std::function<void()> acts;
    };
    using Clock = std::function<long long()>;

    explicit ScriptedUser(std::vector<Step> steps, Clock now = steadyClock,
                          std::source_location madeAt = std::source_location::current())
        : steps_(std::move(steps)), now_(std::move(now)), madeAt_(madeAt) {
        QObject::connect(&look_, &QTimer::timeout, [this] {
            if (done()) return look_.stop();
            if (!stepSince_) stepSince_ = now_();
            if (now_() - *stepSince_ > windowSystemBound) {
                while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                return;
            }
            if (!steps_[next_].sees()) return;
            stepSince_ = now_();
            steps_[next_++].acts();
        });
        look_.start(5);
    }
    ~ScriptedUser() {
        if (!done())
            ADD_FAILURE_AT(madeAt_.file_name(), static_cast<int>(madeAt_.line()))
                << "the scripted user never took step " << next_ + 1 << " of " << steps_.size();
    }

    // Whether every step was taken.
    bool done() const { return next_ == steps_.size(); }

    // This machine's steady clock, in milliseconds.
    static long long steadyClock() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    std::vector<Step> steps_;
    Clock now_;
    std::source_location madeAt_;
    size_t next_ = 0;
    std::optional<long long> stepSince_;
    QTimer look_;
};

}  // namespace tamsel::test
