#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimMac.h"

using namespace tamsel;

TEST(DeterministicExecutor, RunsNothingUntilPumpedThenInSubmissionOrderOffTheMainThread) {
    sim::SimMac mac;
    auto reads = mac.queues.makeSerialQueue("app.accessibility", platform::QualityOfService::userInitiated);
    auto meter = mac.queues.makeSerialQueue("app.resourcemeter", platform::QualityOfService::utility);
    std::vector<std::string> ran;
    reads->async([&] {
        ran.push_back(mac.loop.isMainThread() ? "read on main" : "read");
        // A result hops back to the main run loop.
        mac.loop.post([&] { ran.push_back(mac.loop.isMainThread() ? "applied on main" : "applied"); });
    });
    meter->async([&] { ran.push_back("sample"); });
    reads->async([&] { ran.push_back("read 2"); });

    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(mac.queues.pendingCount("app.accessibility"), 2u);
    EXPECT_TRUE(mac.queues.runNext("app.resourcemeter"));
    EXPECT_FALSE(mac.queues.runNext("app.resourcemeter"));
    EXPECT_EQ(mac.queues.runAll(), 2u);
    mac.loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"sample", "read", "read 2", "applied on main"}));
}

TEST(DeterministicExecutor, StagesAStopWhileAReadIsInFlight) {
    sim::SimMac mac;
    auto queue = mac.queues.makeSerialQueue("app.dockmenu", platform::QualityOfService::utility);
    int generation = 1;
    int applied = 0;
    const int started = generation;
    queue->async([&, started] {
        mac.loop.post([&, started] {
            if (started == generation) ++applied;  // a stale result is dropped
        });
    });
    ++generation;  // the owner stopped
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(mac.queues.global(platform::QualityOfService::userInitiated).label(), "global.userInitiated");
}

TEST(SimNotificationCenter, DeliversLaterOnTheMainLoopInObserverOrder) {
    sim::SimMac mac;
    std::vector<std::string> seen;
    mac.workspaceNotifications.addObserver(platform::NotificationName::didLaunchApplication,
                                           [&](const platform::Notification& n) {
                                               seen.push_back("a:" + *n.userInfo.at("pid").asString());
                                           });
    mac.workspaceNotifications.addObserver(platform::NotificationName::didLaunchApplication,
                                           [&](const platform::Notification&) { seen.push_back("b"); });
    mac.workspaceNotifications.addObserver(platform::NotificationName::didTerminateApplication,
                                           [&](const platform::Notification&) { seen.push_back("other"); });

    mac.workspaceNotifications.post({platform::NotificationName::didLaunchApplication, "", {{"pid", "42"}}});
    EXPECT_TRUE(seen.empty());  // never inside post
    mac.loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:42", "b"}));
    EXPECT_EQ(mac.workspaceNotifications.posted().size(), 1u);
}

TEST(SimNotificationCenter, AnObserverRemovedBeforeDeliveryIsNotCalled) {
    sim::SimMac mac;
    std::vector<std::string> seen;
    platform::ObserverToken second = 0;
    mac.notifications.addObserver("N", [&](const platform::Notification&) {
        seen.push_back("first");
        mac.notifications.removeObserver(second);
    });
    second = mac.notifications.addObserver("N", [&](const platform::Notification&) { seen.push_back("second"); });
    const auto third = mac.notifications.addObserver("N", [&](const platform::Notification&) { seen.push_back("third"); });

    mac.notifications.post({"N", "", {}});
    mac.notifications.removeObserver(third);
    mac.loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    EXPECT_EQ(mac.notifications.observerCount("N"), 1u);
}
