/*
 * Checks the order in which windows paint around a ScreenPaintGate. Noting windows append their
 * name to one shared vector as they paint, so its order is the paint order. Each test calls
 * launched, lets settle run the event loop, then reads the vector.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program/ScreenPaintGate.h"
#include "tests/platform/host/QtTestApp.h"

#include <QApplication>
#include <QWidget>

namespace tamsel {
namespace {

// A top-level window that notes each paint in a shared log.
class Noting : public QWidget {
public:
    Noting(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) { resize(40, 30); }

protected:
    void paintEvent(QPaintEvent*) override { log_.push_back(name_); }

private:
    std::string name_;
    // Held by reference, so the vector must outlive the window; the tests declare it first.
    std::vector<std::string>& log_;
};

// Delivers what Qt has queued, and waits for Qt's own repaint requests until `done` holds.
void settle(const std::function<bool()>& done = [] { return false; }) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // The default `done` never holds, so all 100 rounds run and a late extra paint still gets
    // logged.
    for (int i = 0; i < 100 && !done(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

TEST(ScreenPaintGate, ScreensPaintAfterTheProgramsFirstWindow) {
    qtTestApp();
    std::vector<std::string> painted;
    Noting screen("screen", painted);
    screen.show();
    ScreenPaintGate gate({&screen});
    Noting bar("bar", painted);
    bar.show();
    gate.launched();
    EXPECT_FALSE(gate.isOpen());
    settle([&] { return painted.size() >= 2; });
    EXPECT_TRUE(gate.isOpen());
    // Stops the test here, as front() and back() on an empty vector are undefined.
    ASSERT_GE(painted.size(), 2u);
    EXPECT_EQ(painted.front(), "bar");
    EXPECT_EQ(painted.back(), "screen");
}

TEST(ScreenPaintGate, WithNothingOfTheProgramShownTheScreensPaintAtOnce) {
    qtTestApp();
    std::vector<std::string> painted;
    Noting screen("screen", painted);
    screen.show();
    Noting hidden("hidden", painted);
    ScreenPaintGate gate({&screen});
    gate.launched();
    EXPECT_TRUE(gate.isOpen());
    settle();
    // Exact equality also fails on a second paint of the screen.
    EXPECT_EQ(painted, std::vector<std::string>{"screen"});
}

}  // namespace
}  // namespace tamsel
