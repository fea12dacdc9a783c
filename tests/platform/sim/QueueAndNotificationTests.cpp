/*
 * Checks the simulated Mac's ordering and bookkeeping: work queues, notifications, records of what
 * the program did, and desktop change listeners. Queued work waits until the test pumps it, and
 * results for the main thread wait again until mac.loop runs. That lets a test place a stop or a
 * removed observer exactly between a request and its result. Records are kept once record() has
 * been called, so tests that read them call it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimMac.h"

using namespace tamsel;

TEST(DeterministicExecutor, RunsNothingUntilPumpedThenInSubmissionOrderOffTheMainThread) {
    sim::SimMac mac;
    mac.record();
    auto reads = mac.queues.makeSerialQueue("app.accessibility", platform::QualityOfService::userInitiated);
    auto meter = mac.queues.makeSerialQueue("app.resourcemeter", platform::QualityOfService::utility);
    std::vector<std::string> ran;
    // Notes the thread at both stages: the read must run off the main thread, and its result must
    // be applied on it.
    reads->async([&] {
        ran.push_back(mac.loop.isMainThread() ? "read on main" : "read");
        // A result hops back to the main run loop.
        mac.loop.post([&] { ran.push_back(mac.loop.isMainThread() ? "applied on main" : "applied"); });
    });
    meter->async([&] { ran.push_back("sample"); });
    reads->async([&] { ran.push_back("read 2"); });

    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(mac.queues.pendingCount("app.accessibility"), 2u);
    // Pumps one queue by its label while the other keeps waiting, which is why "sample" comes
    // first although it was submitted second. The next call finds that queue empty and returns
    // false.
    EXPECT_TRUE(mac.queues.runNext("app.resourcemeter"));
    EXPECT_FALSE(mac.queues.runNext("app.resourcemeter"));
    // Counts the two reads only; the block they post to the main loop isn't queue work and waits
    // for runUntilIdle(). So "applied on main" comes after "read 2".
    EXPECT_EQ(mac.queues.runAll(), 2u);
    mac.loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"sample", "read", "read 2", "applied on main"}));
}

TEST(DeterministicExecutor, StagesAStopWhileAReadIsInFlight) {
    sim::SimMac mac;
    mac.record();
    auto queue = mac.queues.makeSerialQueue("app.dockmenu", platform::QualityOfService::utility);
    int generation = 1;
    int applied = 0;
    const int started = generation;
    // started is captured by value and generation by reference, so the comparison sets the number
    // at submission against the current one. Capturing both by reference would make them compare
    // as intended only by chance.
    queue->async([&, started] {
        mac.loop.post([&, started] {
            if (started == generation) ++applied;  // a stale result is dropped
        });
    });
    // Raised while the read is still queued: 2 no longer equals the captured 1, so the result is
    // dropped even though the read itself runs to its end.
    ++generation;  // the owner stopped
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(mac.queues.global(platform::QualityOfService::userInitiated).label(), "global.userInitiated");
}

TEST(SimNotificationCenter, DeliversLaterOnTheMainLoopInObserverOrder) {
    sim::SimMac mac;
    mac.record();
    std::vector<std::string> seen;
    mac.workspaceNotifications.addObserver(platform::NotificationName::didLaunchApplication,
                                           [&](const platform::Notification& n) {
                                               seen.push_back("a:" + *n.userInfo.at("pid").asString());
                                           });
    mac.workspaceNotifications.addObserver(platform::NotificationName::didLaunchApplication,
                                           [&](const platform::Notification&) { seen.push_back("b"); });
    mac.workspaceNotifications.addObserver(platform::NotificationName::didTerminateApplication,
                                           [&](const platform::Notification&) { seen.push_back("other"); });

    // Both launch observers hear this in the order they were added, while the one for terminations
    // stays silent.
    mac.workspaceNotifications.post({platform::NotificationName::didLaunchApplication, "", {{"pid", "42"}}});
    EXPECT_TRUE(seen.empty());  // never inside post
    mac.loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:42", "b"}));
    EXPECT_EQ(mac.workspaceNotifications.posted().size(), 1u);
}

TEST(SimNotificationCenter, AnObserverRemovedBeforeDeliveryIsNotCalled) {
    sim::SimMac mac;
    mac.record();
    std::vector<std::string> seen;
    platform::ObserverToken second = 0;
    // The handler refers to second, which gets its real token only after this call. That works
    // because delivery happens later, once the token has been assigned.
    mac.notifications.addObserver("N", [&](const platform::Notification&) {
        seen.push_back("first");
        mac.notifications.removeObserver(second);
    });
    second = mac.notifications.addObserver("N", [&](const platform::Notification&) { seen.push_back("second"); });
    const auto third = mac.notifications.addObserver("N", [&](const platform::Notification&) { seen.push_back("third"); });

    mac.notifications.post({"N", "", {}});
    // Removed after the post but before delivery, whereas second is removed by the first observer
    // while delivery is under way. Neither may be called, so an owner can remove its observer and
    // go away without waiting.
    mac.notifications.removeObserver(third);
    mac.loop.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    EXPECT_EQ(mac.notifications.observerCount("N"), 1u);
}

// A long run keeps nothing: what the program did is kept only once a test asks for it.
TEST(SimMacRecords, NothingIsKeptUntilATestAsks) {
    sim::SimMac mac;
    auto p = mac.platform();
    // Does one thing for each kind of record and drains the loop at the end. Running the same
    // steps before and after record() shows that the switch alone makes the difference.
    const auto act = [&] {
        p.notifications->post({"Changed", "", {}});
        mac.desktop.activate(mac.desktop.programPID());
        p.icons->iconForFile("/tmp/a.txt");
        p.systemLog->write("line");
        p.workspace->openURL("https://example.com");
        p.processes->launch("/bin/true", {});
        p.accessibility->performAction(p.accessibility->createApplication(mac.desktop.programPID()), "AXRaise");
        p.events->postToPid(mac.desktop.programPID(), platform::Event{});
        mac.loop.runUntilIdle();
    };
    act();
    EXPECT_TRUE(mac.notifications.posted().empty());
    EXPECT_TRUE(mac.workspaceNotifications.posted().empty());
    EXPECT_TRUE(mac.icons.fileIconRequests.empty());
    EXPECT_TRUE(mac.systemLog.lines.empty());
    EXPECT_TRUE(mac.workspace.requests().empty());
    EXPECT_TRUE(mac.processes.launches.empty());
    EXPECT_TRUE(mac.accessibility.requests().empty());
    EXPECT_TRUE(mac.events.posted().empty());
    EXPECT_TRUE(mac.events.received(mac.desktop.programPID()).empty());

    mac.record();
    act();
    // One and not two: turning recording on doesn't bring back what the first round did.
    EXPECT_EQ(mac.notifications.posted().size(), 1u);
    EXPECT_EQ(mac.icons.fileIconRequests.size(), 1u);
    EXPECT_EQ(mac.systemLog.lines.size(), 1u);
    EXPECT_EQ(mac.workspace.requests().size(), 1u);
    EXPECT_EQ(mac.processes.launches.size(), 1u);
    EXPECT_EQ(mac.accessibility.requests().size(), 1u);
    EXPECT_EQ(mac.events.posted().size(), 1u);
    EXPECT_EQ(mac.events.received(mac.desktop.programPID()).size(), 1u);
}

// The screens learn of every change that shows, whoever made it.
TEST(SimDesktopChanges, ListenersHearOfChangesUntilRemoved) {
    sim::SimMac mac;
    sim::SimApp app;
    app.pid = 500;
    app.name = "Notes";
    sim::SimWindow w;
    w.frame = Rect(10, 10, 300, 200);
    int heard = 0;
    const auto token = mac.desktop.addChangeListener([&] { ++heard; });
    mac.desktop.addRunning(app, {w});
    EXPECT_GT(heard, 0) << "an application added";
    // The window gets its serial when it is added, so it is read back here for the changes below.
    const uint64_t serial = mac.desktop.windows(500).front().serial;
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"moved", [&] { mac.desktop.moveWindow(serial, {20, 20}); }},
        {"retitled", [&] { mac.desktop.setTitle(serial, "New"); }},
        {"activated", [&] { mac.desktop.activate(500); }},
        {"minimized", [&] { mac.desktop.setMinimized(serial, true); }},
        {"the Dock", [&] { mac.desktop.setDock(sim::DockPrefs{sim::DockOrientation::left, false, 60}, 0); }},
        {"a knob changed in place", [&] { mac.desktop.updateWindow(serial, [](sim::SimWindow& x) { x.alpha = 0.5; }); }},
        {"the Space", [&] { mac.desktop.setActiveSpace(1); }},
    };
    for (const auto& c : cases) {
        // Cleared before each change, so a change that notifies nobody can't pass on an earlier
        // one's count. More than one notification for a change is accepted.
        heard = 0;
        c.change();
        EXPECT_GT(heard, 0) << c.what;
    }
    mac.desktop.removeChangeListener(token);
    heard = 0;
    // Moves to a new position, so the silence comes from the removed listener and not from a move
    // that changes nothing.
    mac.desktop.moveWindow(serial, {30, 30});
    EXPECT_EQ(heard, 0);
}
