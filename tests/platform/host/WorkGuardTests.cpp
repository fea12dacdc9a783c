#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/WorkGuard.h"
#include "platform/host/ThreadQueues.h"

using namespace tamsel;

namespace {
// Waits until the queue has run everything handed to it before.
void drain(platform::Queue& queue) {
    std::atomic<bool> reached = false;
    queue.async([&] {
        reached = true;
        reached.notify_all();
    });
    reached.wait(false);
}
}  // namespace

// An owner's guard on this machine's threads: its end stops the block that runs, waits for it,
// and drops the block that has not begun.
TEST(WorkGuard, TheEndStopsTheBlockThatRunsWaitsForItAndDropsTheRest) {
    host::ThreadQueues threads;
    auto queue = threads.makeSerialQueue("org.tamsel.Tamsel.guarded", platform::QualityOfService::utility);
    platform::WorkGuard guard;
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    std::atomic<bool> stoppedInside = false;
    std::atomic<bool> laterRan = false;
    guard.async(*queue, [&] {
        started = true;
        started.notify_all();
        // A long read, asking between its steps.
        while (!guard.cancelled()) std::this_thread::yield();
        stoppedInside = platform::WorkGuard::blockCancelled();
        finished = true;
    });
    guard.async(*queue, [&] { laterRan = true; });
    started.wait(false);
    guard.end();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(stoppedInside);
    drain(*queue);
    EXPECT_FALSE(laterRan);
    EXPECT_FALSE(platform::WorkGuard::blockCancelled());  // outside any block
}

// A handler handed to someone else (a path monitor's) runs while the guard lasts; ended from
// its own block, the guard does not wait for that block, which would never end.
TEST(WorkGuard, AGuardedHandlerRunsUntilTheEndAndAnEndFromItsOwnBlockDoesNotWait) {
    host::ThreadQueues threads;
    auto queue = threads.makeSerialQueue("org.tamsel.Tamsel.network", platform::QualityOfService::utility);
    platform::WorkGuard guard;
    std::vector<int> seen;  // the queue's until drained
    auto handler = guard.guarded([&](int value) {
        seen.push_back(value);
        if (value == 2) guard.end();
    });
    for (int value : {1, 2, 3}) queue->async([handler, value]() mutable { handler(value); });
    drain(*queue);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_TRUE(guard.cancelled());
}
