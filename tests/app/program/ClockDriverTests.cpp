#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/program/ClockDriver.h"
#include "platform/sim/VirtualRunLoop.h"
#include "tests/platform/host/QtTestApp.h"

#include <QCoreApplication>

namespace tamsel {
namespace {

// The driver on a virtual loop with a real clock the test sets.
struct Driven : ::testing::Test {
    Driven() { qtTestApp(); }

    sim::VirtualRunLoop loop;
    double real = 100;
    double start = loop.uptime();
    std::vector<std::string> ran;
    ClockDriver driver{loop, [this](double seconds) { loop.advance(seconds); }, [this] { return real; }};

    std::function<void()> note(std::string label) {
        return [this, label] { ran.push_back(label + "@" + std::to_string(std::lround(loop.uptime() - start))); };
    }
};

TEST_F(Driven, SleepsUntilTheNextDueItemAndKeepsTheClockWithRealTime) {
    loop.postAfter(2, note("due"));
    driver.start();
    driver.turn();
    ASSERT_TRUE(driver.armedIn());
    EXPECT_DOUBLE_EQ(*driver.armedIn(), 2) << "armed for the deadline, not a tick";

    real += 2;
    driver.turn();
    EXPECT_EQ(ran, (std::vector<std::string>{"due@2"}));
    EXPECT_FALSE(driver.armedIn()) << "nothing waits: it sleeps";

    // Ten idle seconds later an event arrives: the clock catches up before it is handled, so
    // what is scheduled in answer counts from now.
    real += 10;
    driver.catchUp();
    EXPECT_DOUBLE_EQ(loop.uptime() - start, 12);
    EXPECT_TRUE(ran.size() == 1);
    loop.postAfter(0.5, note("answer"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(driver.armedIn()) << "new work wakes it";
    EXPECT_DOUBLE_EQ(*driver.armedIn(), 0.5);
    driver.stop();
}

TEST_F(Driven, ALongStallRunsWhatFellDueOnceWithoutReplayingATimer) {
    auto timer = loop.scheduleTimer(1, true, note("tick"));
    driver.start();
    driver.turn();
    real += 60.5;  // suspended for a minute
    driver.turn();
    // The missed beats fire once, late; then the timer keeps its rhythm.
    EXPECT_EQ(ran, (std::vector<std::string>{"tick@59", "tick@60"}));
    EXPECT_DOUBLE_EQ(loop.uptime() - start, 60.5) << "the clock is at real time";
    ASSERT_TRUE(driver.armedIn());
    EXPECT_LE(*driver.armedIn(), 1);
    timer->invalidate();
    driver.stop();
}

// Work scheduled on another thread wakes the driver on its own thread: its timer is armed
// only when Qt's loop turns.
TEST_F(Driven, WorkFromAnotherThreadWakesItOnItsOwnThread) {
    driver.start();
    driver.turn();
    EXPECT_FALSE(driver.armedIn());
    std::thread([&] { loop.postAfter(3, note("from a thread")); }).join();
    EXPECT_FALSE(driver.armedIn()) << "not armed from the other thread";
    QCoreApplication::processEvents();
    ASSERT_TRUE(driver.armedIn());
    EXPECT_DOUBLE_EQ(*driver.armedIn(), 3);
    driver.stop();
}

}  // namespace
}  // namespace tamsel
