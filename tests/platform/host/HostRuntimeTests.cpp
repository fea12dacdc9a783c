#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QEventLoop>

#include "platform/host/QtRunLoop.h"
#include "platform/host/SystemClock.h"
#include "platform/host/ThreadQueues.h"
#include "QtTestApp.h"

using namespace tamsel;
using platform::RunLoopMode;

namespace {
void drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
}  // namespace

TEST(QtRunLoop, RunsPostedWorkInOrderOnTheMainThreadAndSkipsCancelledWork) {
    qtTestApp();
    host::QtRunLoop loop;
    std::vector<std::string> ran;
    loop.post([&] { ran.push_back("a"); });
    auto cancelled = loop.post([&] { ran.push_back("cancelled"); });
    loop.post([&] { ran.push_back(loop.isMainThread() ? "b on main" : "b"); });
    cancelled->cancel();
    EXPECT_TRUE(ran.empty());
    drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b on main"}));
}

TEST(QtRunLoop, ADefaultModeTimerWaitsForItsModeAndThenFiresOnce) {
    qtTestApp();
    host::QtRunLoop loop;
    int fired = 0;
    loop.enterMode(RunLoopMode::eventTracking);
    loop.scheduleTimer(0, false, [&] { ++fired; });
    drain();
    EXPECT_EQ(fired, 0);
    loop.exitMode();
    drain();
    EXPECT_EQ(fired, 1);
}

TEST(ThreadQueues, RunBlocksInOrderOffTheMainThreadAndHopBack) {
    qtTestApp();
    host::QtRunLoop loop;
    host::ThreadQueues queues;
    auto queue = queues.makeSerialQueue("org.tamsel.Tamsel.accessibility", platform::QualityOfService::userInitiated);
    std::vector<int> order;  // touched only on the queue's thread until the hop
    std::atomic<bool> offMain{true};
    QEventLoop wait;
    for (int i = 0; i < 3; ++i)
        queue->async([&, i] {
            offMain = offMain && !loop.isMainThread();
            order.push_back(i);
            if (i == 2) loop.post([&] { wait.quit(); });
        });
    wait.exec();  // returns once the last block's result reached the main loop
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(offMain);
    EXPECT_EQ(queue->label(), "org.tamsel.Tamsel.accessibility");
}

// A thread hands a queue its last holder inside a block, and the factory goes right after: it
// drops the block and frees the queue. The call that queued the block must touch nothing of the
// queue after queuing it. Only a relaxed flag orders the factory's end after that call, which
// orders nothing for the thread checker: it sees any such touch on every run, once it watches
// the frees and signals made through the libraries (this test runs so on its own).
TEST(ThreadQueues, AQueueWhoseLastHolderIsItsOwnBlockIsNotTouchedAfterTheBlockIsQueued) {
    auto threads = std::make_unique<host::ThreadQueues>();
    auto queue = threads->makeSerialQueue("org.tamsel.Tamsel.held", platform::QualityOfService::utility);
    std::atomic<bool> queued = false;
    std::thread caller([&] {
        platform::Queue& target = *queue;
        target.async([held = std::move(queue)] {});
        queued.store(true, std::memory_order_relaxed);
    });
    while (!queued.load(std::memory_order_relaxed)) std::this_thread::yield();
    threads.reset();
    caller.join();
}

TEST(SystemClock, WallTimeUptimeAndZoneAreSane) {
    qtTestApp();
    host::SystemClock clock;
    EXPECT_GT(clock.now().secondsSinceReferenceDate, 7e8);  // after 2023
    const double first = clock.uptime();
    EXPECT_GE(clock.uptime(), first);
    EXPECT_LE(std::abs(clock.secondsFromGMT(clock.now())), 14 * 3600);
    EXPECT_FALSE(clock.timeZoneIdentifier().empty());
}
