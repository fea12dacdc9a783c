/*
 * Runs the window registry against a simulated Mac whose clock and queues move only when a test
 * moves them. A test adds applications, calls start, track or scheduleRefresh, or changes the
 * desktop; after the coalescing delay the registry puts a read on its accessibility queue, and the
 * result is applied back on the main loop. settle() walks that whole path, while tests that stop
 * halfway advance the loop and run the queue themselves. The outcome is checked through the kept
 * records, the number of published changes and the count of window-list reads. The last two tests
 * also start a second registry on the same desktop and require the reused state to equal a first
 * read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "app/tracking/AXHelpers.h"
#include "app/tracking/WindowRegistry.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using platform::AXError;
using platform::AXUIElement;

namespace {

// Passes every call to the simulated accessibility and counts the window-list reads of each
// process, so a test can tell how often a flush read it.
class CountingAccessibility final : public platform::Accessibility {
public:
    // Keeps a reference, so the wrapped accessibility has to outlive this object.
    explicit CountingAccessibility(platform::Accessibility& inner) : inner_(inner) {}
    std::map<int32_t, int> windowListReads;

    bool isProcessTrusted() const override { return inner_.isProcessTrusted(); }
    bool isProcessTrustedWithOptions(bool prompt) override { return inner_.isProcessTrustedWithOptions(prompt); }
    AXUIElement createApplication(int32_t pid) override { return inner_.createApplication(pid); }
    AXUIElement createSystemWide() override { return inner_.createSystemWide(); }
    platform::AXResult<int32_t> pid(const AXUIElement& e) const override { return inner_.pid(e); }
    AXError setMessagingTimeout(const AXUIElement& e, double s) override { return inner_.setMessagingTimeout(e, s); }
    platform::AXResult<platform::AXAttributeValue> copyAttributeValue(const AXUIElement& e,
                                                                      std::string_view attribute) override {
        // Counted before the call goes through, so a read that fails or times out counts too. A
        // read is left uncounted only when the element's process cannot be determined.
        if (attribute == "AXWindows") {
            if (const auto owner = inner_.pid(e); owner.ok()) ++windowListReads[owner.value];
        }
        return inner_.copyAttributeValue(e, attribute);
    }
    platform::AXResult<bool> isAttributeSettable(const AXUIElement& e, std::string_view a) override {
        return inner_.isAttributeSettable(e, a);
    }
    AXError setAttributeValue(const AXUIElement& e, std::string_view a, const platform::AXAttributeValue& v) override {
        return inner_.setAttributeValue(e, a, v);
    }
    AXError performAction(const AXUIElement& e, std::string_view a) override { return inner_.performAction(e, a); }
    platform::AXResult<AXUIElement> copyElementAtPosition(const AXUIElement& e, float x, float y) override {
        return inner_.copyElementAtPosition(e, x, y);
    }
    platform::AXResult<std::shared_ptr<platform::AXObserver>> createObserver(int32_t pid,
                                                                             platform::AXObserverCallback c) override {
        return inner_.createObserver(pid, std::move(c));
    }

private:
    platform::Accessibility& inner_;
};

sim::SimWindow simWindow(std::string title, Rect frame) { return test::window(std::move(title), frame); }

// A simulated Mac with a registry on it; the applications are added by each test.
struct Desk : test::SimFixture {
    test::Recorded recorded{mac};
    // Has to be declared before platform, whose initializer takes its address; members are
    // initialized in the order of their declaration.
    CountingAccessibility ax{mac.accessibility};
    // A copy of the simulated platform with only its accessibility replaced, so that the
    // registry's calls pass through the counter and everything else goes straight to the
    // simulation.
    platform::Platform platform = [this] {
        auto p = mac.platform();
        p.accessibility = &ax;
        return p;
    }();
    DiagnosticsCenter diagnostics{platform};
    AccessibilityPermission permission{platform, diagnostics};
    // Held by pointer so that a test can destroy the registry in the middle of a read while the
    // rest of the desk lives on.
    std::unique_ptr<WindowRegistry> registry = std::make_unique<WindowRegistry>(platform, permission);
    int changes = 0;
    std::vector<std::pair<int32_t, AXUIElement>> geometryEvents;

    // Both callbacks capture this, so a Desk must stay where it was built and not be copied or
    // moved.
    Desk() {
        registry->onChange = [this] { ++changes; };
        registry->onWindowGeometryEvent = [this](int32_t pid, const AXUIElement& e) { geometryEvents.emplace_back(pid, e); };
    }

    int32_t addApp(int32_t pid, std::vector<sim::SimWindow> windows, sim::AppBehaviour behaviour = {}) {
        auto app = test::app(pid, "App " + std::to_string(pid));
        app.bundleID = "com.example.app" + std::to_string(pid);
        app.behaviour = behaviour;
        return SimFixture::addApp(app, std::move(windows));
    }
    // Finds the element by the title the simulated window has now. After a rename the new title
    // must be passed, even while the registry still holds the old one.
    std::string id(int32_t pid, const std::string& title) const { return windowKey(pid, element(pid, title)); }
    // value() throws when the registry does not know the window, so a missing window fails the
    // test here and not in a later comparison.
    LiveWindow live(int32_t pid, const std::string& title) const { return registry->window(id(pid, title)).value(); }

    // Delivers what is posted now, lets the pending flush fall due and applies its reads.
    void settle() { advance(WindowRegistry::coalescingDelay); }
    size_t readsWaiting() const { return mac.queues.pendingCount("org.tamsel.Tamsel.accessibility"); }
};

// Gives each test one Desk. The tests that go through a table of separate setups are plain TESTs
// and build a new Desk for every case.
struct WindowRegistryOnSim : ::testing::Test, Desk {};

}  // namespace

// Goes through the stages one by one: start only arms the delay, the loop at 0.12 s queues a
// single read, the queue performs it, and the loop then applies the result. One flush publishes
// one change, however many windows it found.
TEST_F(WindowRegistryOnSim, ReadsOnItsOwnQueueAndWatchesEveryWindow) {
    addApp(501, {simWindow("Inbox", {100, 100, 800, 600}), simWindow("Draft", {200, 150, 500, 400})});
    registry->start({501});
    EXPECT_EQ(readsWaiting(), 0u);
    mac.loop.advance(0.12);
    EXPECT_EQ(readsWaiting(), 1u);
    mac.queues.runAll();
    mac.loop.runUntilIdle();

    EXPECT_TRUE(registry->hasLoaded());
    EXPECT_EQ(changes, 1);
    // With false every window is returned; with true only those on the current Space.
    const auto records = registry->records(false);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, id(501, "Inbox"));
    EXPECT_EQ(records[0].title, "Inbox");
    EXPECT_EQ(records[0].frame, (Rect{100, 100, 800, 600}));
    EXPECT_TRUE(records[0].isActionable);
    // A read does not assign a display; it stays empty until someone sets it through setDisplayID.
    EXPECT_EQ(records[0].displayID, std::nullopt);
    EXPECT_EQ(live(501, "Inbox").zOrder, 0);
    EXPECT_EQ(live(501, "Draft").zOrder, 1);

    const auto registrations = mac.accessibility.registrations(501);
    // The application's notifications are registered once for the process and the window ones once
    // for each window, hence 1 and 2.
    for (const char* name : WindowRegistry::applicationNotifications) EXPECT_EQ(registrations.count(name), 1u) << name;
    for (const char* name : WindowRegistry::windowNotifications) EXPECT_EQ(registrations.count(name), 2u) << name;
    EXPECT_EQ(registry->watchedWindows(), (std::unordered_set<std::string>{id(501, "Inbox"), id(501, "Draft")}));
}

// Three changes in one process and an explicit request for another fall within one delay, so each
// process is read once and one change is published. The geometry events are not merged: each of
// the three arrives by itself.
TEST_F(WindowRegistryOnSim, ABurstFromOneProcessAndARequestForAnotherShareOneFlush) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300}), simWindow("A2", {50, 60, 400, 300}), simWindow("A3", {90, 90, 400, 300})});
    addApp(502, {simWindow("B1", {600, 30, 400, 300})});
    registry->start({501, 502});
    settle();
    ASSERT_TRUE(registry->hasLoaded());
    changes = 0;
    ax.windowListReads.clear();
    // The simulation's counter runs on from the first load, so the starting value is kept and only
    // the difference is checked.
    const int listReads = mac.windowServer.windowListReads();

    mac.desktop.moveWindow(serial(501, "A1"), {10, 40});
    mac.desktop.moveWindow(serial(501, "A2"), {60, 70});
    mac.desktop.resizeWindow(serial(501, "A3"), {410, 310});
    mac.loop.runUntilIdle();  // the notifications arrive
    registry->scheduleRefresh(std::vector<int32_t>{502});
    // Stops one millisecond short of the 0.12 s delay; the next millisecond must bring exactly one
    // read for both processes.
    mac.loop.advance(0.119);
    EXPECT_EQ(readsWaiting(), 0u);
    mac.loop.advance(0.001);
    EXPECT_EQ(readsWaiting(), 1u);
    mac.queues.runAll();
    mac.loop.advance(1.0);  // a tick, no notification: nothing more to read

    EXPECT_EQ(ax.windowListReads, (std::map<int32_t, int>{{501, 1}, {502, 1}}));
    // The on-screen list covers all processes, so one flush asks for it once and not once per
    // process.
    EXPECT_EQ(mac.windowServer.windowListReads(), listReads + 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(live(501, "A3").record.frame, (Rect{90, 90, 410, 310}));
    ASSERT_EQ(geometryEvents.size(), 3u);
    EXPECT_EQ(geometryEvents[0].first, 501);
    // An event carries only the element; windowID is how a listener gets from it to the registry's
    // id.
    EXPECT_EQ(registry->windowID(501, geometryEvents[0].second), id(501, "A1"));
}

// Loaded means that a single flush has read all processes tracked at that time. Two flushes that
// cover one process each do not add up to it, even when both have left records.
TEST_F(WindowRegistryOnSim, HasLoadedWaitsForAFlushThatCoversEveryTrackedProcess) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    addApp(502, {simWindow("B1", {600, 30, 400, 300})});
    registry->start({501});
    mac.loop.advance(0.12);  // the read of 501 is on the queue
    // Added after the read for 501 was queued, so that read's result no longer covers everything
    // tracked.
    registry->track({501, 502});
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    EXPECT_FALSE(registry->hasLoaded());  // one result for two processes
    // Now both processes have records, but this flush covered only 502, so the registry still does
    // not count as loaded.
    settle();                             // the flush for the added process reads only it
    EXPECT_FALSE(registry->hasLoaded());
    EXPECT_EQ(registry->records(false).size(), 2u);
    // Asking for every tracked process at once is what completes the load.
    registry->scheduleRefresh(registry->trackedPIDs());
    settle();
    EXPECT_TRUE(registry->hasLoaded());

    registry->stop();
    EXPECT_TRUE(registry->hasLoaded());  // kept until the next start
    // A start clears the loaded state left by the previous run. With nothing to track, the first
    // flush is empty and still has to complete the load, or a listener would wait forever.
    registry->start({});
    EXPECT_FALSE(registry->hasLoaded());
    mac.loop.advance(0.119);
    EXPECT_FALSE(registry->hasLoaded());
    settle();  // nothing tracked: the first, empty, flush loads
    EXPECT_TRUE(registry->hasLoaded());
}

// Each of the four offsets may be up to and including four points. An entry at {104, 104, 804,
// 604} matches the window at {100, 100, 800, 600}, while one that differs only in its width,
// 804.1, does not.
TEST(WindowRegistrySpace, AWindowMatchesItsOnscreenEntryWithinFourPoints) {
    const struct {
        double dx, dy, dw, dh;
        bool onCurrentSpace;
    } cases[] = {
        {3.9, 3.9, 3.9, 3.9, true},  {-3.9, -3.9, -3.9, -3.9, true}, {4.0, 4.0, 4.0, 4.0, true},
        {0, 0, 4.1, 0, false},       {-4.1, 0, 0, 0, false},          {0, 0, 0, -4.1, false},
    };
    // Behind the entry, none or enough far entries of the same process that it is found
    // through the cells of the on-screen list rather than compared with each.
    for (const int crowd : {0, 20}) {
        for (const auto& c : cases) {
            Desk desk;
            auto& mac = desk.mac;
            mac.desktop.setSpaceCount(2);
            auto w = simWindow("Far", {100, 100, 800, 600});
            w.space = 2;  // not in the window list: only the injected entries are
            desk.addApp(501, {w});
            // Twenty entries from x = 1000 to 1171, all at y = 500 and 300 by 200: far beyond four
            // points from the window, so none may be taken for it. They share its process id, so
            // the owner alone cannot rule them out.
            for (int i = 0; i < crowd; ++i)
                mac.desktop.injectWindowEntry({{{"kCGWindowLayer", 0},
                                                {"kCGWindowOwnerPID", 501},
                                                {"kCGWindowBounds", platform::dictionaryFromRect({1000.0 + 9 * i, 500, 300, 200})}}});
            // A menu-bar entry in front, then the entry the window server gives for it.
            mac.desktop.injectWindowEntry({{{"kCGWindowLayer", 0},
                                            {"kCGWindowOwnerPID", 501},
                                            {"kCGWindowBounds", platform::dictionaryFromRect(
                                                                    {100 + c.dx, 100 + c.dy, 800 + c.dw, 600 + c.dh})}}});
            // Each injected entry goes in front of the earlier ones, so this one comes last to
            // stand first in the list.
            mac.desktop.injectWindowEntry({{{"kCGWindowLayer", 24},
                                            {"kCGWindowOwnerPID", 77},
                                            {"kCGWindowBounds", platform::dictionaryFromRect({0, 0, 1440, 24})}}});
            desk.registry->start({501});
            desk.settle();
            const auto window = desk.live(501, "Far");
            EXPECT_EQ(window.onCurrentSpace, c.onCurrentSpace) << crowd << ": " << c.dx << " " << c.dy << " " << c.dw << " " << c.dh;
            // The menu bar takes place 0 although it is dropped for its layer, so the matched
            // window stands at 1. Without a match the window has no place on the screen.
            EXPECT_EQ(window.zOrder, c.onCurrentSpace ? 1 : LiveWindow::notOnScreen);
            EXPECT_EQ(desk.registry->records(true).size(), c.onCurrentSpace ? 1u : 0u);
        }
    }
}

// A window missing from the on-screen list normally belongs to another Space. Three states explain
// the absence otherwise and count as the current Space: minimized, hidden application, and no
// frame to compare. None of them gives the window a stacking place.
TEST(WindowRegistrySpace, AWindowOffTheScreenIsOnTheCurrentSpaceOnlyWhenMinimizedHiddenOrWithoutFrame) {
    const struct {
        const char* name;
        bool minimized, hidden, sizeReadable, onCurrentSpace;
    } cases[] = {
        {"on another Space", false, false, true, false},
        {"minimized", true, false, true, true},
        {"application hidden", false, true, true, true},
        {"no frame", false, false, false, true},
    };
    for (const auto& c : cases) {
        Desk desk;
        desk.mac.desktop.setSpaceCount(2);
        auto w = simWindow("Far", {100, 100, 800, 600});
        w.space = 2;
        w.minimized = c.minimized;
        // Without a size there is no frame, so there is nothing to compare with the on-screen
        // list.
        w.sizeReadable = c.sizeReadable;
        desk.addApp(501, {w});
        // The registry learns that an application is hidden only through this callback, so it has
        // to be set before the flush. It captures the case by reference, which holds because the
        // desk ends with the iteration.
        desk.registry->isAppHidden = [&](int32_t pid) { return c.hidden && pid == 501; };
        desk.registry->start({501});
        desk.settle();
        const auto window = desk.live(501, "Far");
        EXPECT_EQ(window.onCurrentSpace, c.onCurrentSpace) << c.name;
        EXPECT_EQ(window.zOrder, LiveWindow::notOnScreen) << c.name;
    }
}

// The stacking place is updated in the kept list but does not count as a change of the records, so
// raising windows does not make listeners redo their work.
TEST_F(WindowRegistryOnSim, ANewStackingOrderAloneIsStoredWithoutAChange) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    addApp(502, {simWindow("B1", {300, 30, 400, 300})});
    registry->start({501, 502});
    settle();
    ASSERT_EQ(live(501, "A1").zOrder, 0);
    ASSERT_EQ(live(502, "B1").zOrder, 1);
    changes = 0;

    mac.desktop.raise(serial(502, "B1"));
    registry->scheduleRefresh(std::set<int32_t>{501, 502});
    settle();
    EXPECT_EQ(live(501, "A1").zOrder, 1);
    EXPECT_EQ(live(502, "B1").zOrder, 0);
    EXPECT_EQ(changes, 0);
}

// An application that does not answer costs one time-out per flush, keeps the windows of its last
// good read and does not hold back the others. Its count grows with each failed read and is
// dropped by the first one that works.
TEST_F(WindowRegistryOnSim, AHungApplicationIsCountedAndKeepsItsWindows) {
    addApp(501, {simWindow("Stuck", {0, 30, 400, 300})});
    addApp(502, {simWindow("Fine", {500, 30, 400, 300})});
    registry->start({501, 502});
    settle();
    changes = 0;

    mac.desktop.setHung(501, true);
    mac.desktop.setTitle(serial(501, "Stuck"), "Renamed");
    mac.desktop.setTitle(serial(502, "Fine"), "Also renamed");
    const double before = mac.loop.uptime();
    // No refresh is requested here; the title notifications bring the flush on.
    settle();
    // The window-list read gave up after the 0.4 s time-out; the other process was read.
    EXPECT_NEAR(mac.loop.uptime() - before, 0.12 + 0.4, 1e-9);
    EXPECT_EQ(mac.accessibility.waits().back().seconds, 0.4);
    EXPECT_EQ(registry->timeouts(), (std::map<int32_t, int>{{501, 1}}));
    // The lookup goes by the simulated window's present title, while the record still shows the
    // title from the last read that worked.
    EXPECT_EQ(live(501, "Renamed").record.title, "Stuck");
    EXPECT_EQ(live(502, "Also renamed").record.title, "Also renamed");
    EXPECT_EQ(changes, 1);  // the other process's title

    registry->scheduleRefresh(std::vector<int32_t>{501});
    settle();
    EXPECT_EQ(registry->timeouts(), (std::map<int32_t, int>{{501, 2}}));
    // A failed read alters no record, so a second time-out publishes nothing.
    EXPECT_EQ(changes, 1);

    mac.desktop.setHung(501, false);
    registry->scheduleRefresh(std::vector<int32_t>{501});
    settle();
    // The entry disappears rather than dropping to zero, so the map names only applications that
    // are failing now.
    EXPECT_TRUE(registry->timeouts().empty());
    EXPECT_EQ(live(501, "Renamed").record.title, "Renamed");
}

// The registry does not interpret lost trust itself: a read that meets it makes the permission
// look again, and the permission reports the loss to its listener. The records stay until the
// owner stops the registry.
TEST_F(WindowRegistryOnSim, WithdrawnTrustRefreshesThePermissionWhichReportsIt) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    registry->start({501});
    settle();
    std::vector<bool> reported;
    permission.onChange = [&](bool trusted) { reported.push_back(trusted); };

    mac.accessibility.setTrusted(false);
    registry->scheduleRefresh(std::vector<int32_t>{501});
    settle();
    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_FALSE(permission.isTrusted.get());
    EXPECT_EQ(diagnostics.log.entries.at(0).message, "accessibility permission revoked");
    EXPECT_EQ(registry->records(false).size(), 1u);  // kept until the owner stops it

    // The coordinator stops the registry when it hears of it; the rest of the batch is dropped.
    mac.accessibility.setTrusted(true);
    // The permission has to see the trust come back first; otherwise the second withdrawal would
    // be no change and nobody would be told.
    permission.refresh();
    // Stops the registry from inside the handling of its own batch, so the code applying the batch
    // must cope with the registry no longer running afterwards.
    permission.onChange = [&](bool) { registry->stop(); };
    changes = 0;
    mac.accessibility.setTrusted(false);
    registry->scheduleRefresh(std::vector<int32_t>{501});
    settle();
    EXPECT_FALSE(registry->isRunning());
    EXPECT_TRUE(registry->windowsByPID().empty());
    EXPECT_EQ(changes, 1);  // the stop's
}

// Checks the rules of the pure read through a whole flush: the dialog and the strip 29 points wide
// are missing, the 30 by 30 window stays, and the others keep their order.
TEST_F(WindowRegistryOnSim, DialogsAndWindowsUnder30PointsAreLeftOut) {
    auto dialog = simWindow("Save", {100, 100, 400, 200});
    dialog.subrole = "AXDialog";
    addApp(501, {simWindow("Doc", {0, 30, 400, 300}), dialog, simWindow("Strip", {0, 400, 29, 400}),
                 simWindow("Square", {600, 400, 30, 30})});
    registry->start({501});
    settle();
    std::vector<std::optional<std::string>> titles;
    for (const auto& record : registry->records(false)) titles.push_back(record.title);
    EXPECT_EQ(titles, (std::vector<std::optional<std::string>>{"Doc", "Square"}));
}

// A window read whole last time has its subrole read with its other attributes; any other window
// is asked its subrole first. Either way a window waits for an attribute that does not answer
// only while it is standard, and each read waits once for it.
TEST_F(WindowRegistryOnSim, AWindowWaitsForASlowAttributeOnlyWhileItIsStandard) {
    addApp(501, {simWindow("Doc", {0, 30, 400, 300}), simWindow("Other", {500, 30, 400, 300})});
    registry->start({501});
    settle();
    // Taken once at the start, so every step edits the same window whatever the earlier ones did
    // to it.
    const uint64_t doc = serial(501, "Doc");
    // Wraps an edit into a step that runs later. The serial and the edit are captured by value
    // because the lambda outlives this call.
    const auto update = [&](std::function<void(sim::SimWindow&)> edit) {
        return [this, doc, edit] { mac.desktop.updateWindow(doc, edit); };
    };
    // Steps build on each other. The size becomes unreadable in the second and stays so while the
    // window is a dialog, which costs nothing; once the window is standard again, the same
    // unreadable size costs 0.4 s.
    const struct Step {
        const char* what;
        std::function<void()> change;
        double waited;
        bool listed;
    } steps[] = {
        {"nothing", [] {}, 0, true},
        {"size unreadable", update([](auto& w) { w.sizeReadable = false; }), 0.4, true},
        {"a dialog with its size unreadable", update([](auto& w) { w.subrole = "AXDialog"; }), 0, false},
        {"standard again", update([](auto& w) { w.subrole = "AXStandardWindow"; }), 0.4, true},
        {"size readable", update([](auto& w) { w.sizeReadable = true; }), 0, true},
        {"a dialog", update([](auto& w) { w.subrole = "AXDialog"; }), 0, false},
        {"a dialog with its size unreadable again", update([](auto& w) { w.sizeReadable = false; }), 0, false},
        {"standard with its size readable", update([](auto& w) {
             // Both edits have to happen in one step: a standard window whose size is still
             // unreadable would cost the wait.
             w.subrole = "AXStandardWindow";
             w.sizeReadable = true;
         }), 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        registry->scheduleRefresh(std::vector<int32_t>{501});
        const double before = mac.loop.uptime();
        settle();
        // The clock moves by the delay and by time spent waiting, so 0.12 + 0.4 = 0.52 s means one
        // time-out. A second wait for the same attribute would show as 0.92 s.
        EXPECT_NEAR(mac.loop.uptime() - before, WindowRegistry::coalescingDelay + step.waited, 1e-9);
        EXPECT_EQ(registry->window(id(501, "Doc")).has_value(), step.listed);
        // The neighbour must stay listed throughout, so neither the wait nor the dialog may cost
        // the application its other windows.
        EXPECT_TRUE(registry->window(id(501, "Other")).has_value());
    }
}

// Reading works without an observer, so the window is known before anything can be registered for
// it. When the observer is finally created, windows already known have to be registered as well,
// not only those that turn up later.
TEST_F(WindowRegistryOnSim, AWindowReadBeforeItsProcessHadAnObserverIsWatchedOnceItHasOne) {
    sim::AppBehaviour noObserver;
    noObserver.observerFails = true;
    addApp(501, {simWindow("Early", {0, 30, 400, 300})}, noObserver);
    registry->start({501});
    settle();
    ASSERT_FALSE(registry->hasObserver(501));
    ASSERT_EQ(registry->records(false).size(), 1u);
    EXPECT_TRUE(registry->watchedWindows().empty());

    mac.desktop.setBehaviour(501, {});
    mac.loop.advance(6.0);  // the fourth tick tries again and refreshes every process
    settle();
    ASSERT_TRUE(registry->hasObserver(501));
    // One attempt at the start and one on the later tick.
    EXPECT_EQ(registry->observerAttempts().at(501), 2);
    EXPECT_EQ(registry->watchedWindows(), std::unordered_set<std::string>{id(501, "Early")});

    geometryEvents.clear();
    mac.desktop.moveWindow(serial(501, "Early"), {300, 200});
    settle();
    // The move reaches the test only through a notification for this window, which proves that the
    // registration is in place.
    EXPECT_EQ(geometryEvents.size(), 1u);
    EXPECT_EQ(live(501, "Early").record.frame, (Rect{300, 200, 400, 300}));
}

// Without notifications the registry has only its 1.5 s tick to learn of changes, and it spends
// that on the frontmost application alone.
TEST_F(WindowRegistryOnSim, WithoutAnObserverTheFrontmostIsReadEveryTickAndCreationStopsAfterFiveTries) {
    sim::AppBehaviour noObserver;
    noObserver.observerFails = true;
    addApp(501, {simWindow("Front", {0, 30, 400, 300})}, noObserver);
    addApp(502, {simWindow("Back", {500, 30, 400, 300})}, noObserver);
    registry->frontmostPID = [] { return std::optional<int32_t>(501); };
    registry->start({501, 502});
    settle();
    ax.windowListReads.clear();

    // settle() has already used 0.12 s since the start, so this lands exactly on the first tick.
    mac.loop.advance(1.5 - 0.12);  // the first tick
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    // The tick only requests a refresh; the read follows after the usual delay.
    mac.loop.advance(0.12);
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    // Process 502 has no observer either, but it is not frontmost and is not read on this tick.
    EXPECT_EQ(ax.windowListReads, (std::map<int32_t, int>{{501, 1}}));

    // Forty more ticks, a minute of simulated time, bring the attempts for both processes to five
    // and must not take them further.
    for (int i = 0; i < 40; ++i) {
        mac.loop.advance(1.5);
        mac.queues.runAll();
    }
    EXPECT_EQ(registry->observerAttempts(), (std::map<int32_t, int>{{501, 5}, {502, 5}}));
    EXPECT_FALSE(registry->hasObserver(501));
}

// Stopping has to undo three things: the queued read, the registered notifications and the timer.
// Any of them left over would bring work or windows back into a stopped registry.
TEST_F(WindowRegistryOnSim, StopDropsAReadInFlightAndLaterNotifications) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    registry->start({501});
    // Advances the loop without running the queue, so the read is requested but not yet done when
    // the stop comes.
    mac.loop.advance(0.12);
    ASSERT_EQ(readsWaiting(), 1u);
    registry->stop();
    // A stop publishes one change of its own, here even before any window was read.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mac.accessibility.registrations(501).size(), 0u);
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    EXPECT_TRUE(registry->windowsByPID().empty());
    EXPECT_FALSE(registry->hasLoaded());

    mac.desktop.moveWindow(serial(501, "A1"), {20, 40});
    // Besides the window's own notification, a change of Space and two ticks' worth of time also
    // pass without a new read.
    mac.desktop.setActiveSpace(1);
    mac.loop.advance(3);
    EXPECT_EQ(readsWaiting(), 0u);
    EXPECT_EQ(changes, 1);
}

// Being started again is not enough to accept a result: it has to belong to the current run.
// Otherwise the old read would bring back process 501 or make the new run count as loaded before
// 502 was read.
TEST_F(WindowRegistryOnSim, AReadFromBeforeARestartIsDropped) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    addApp(502, {simWindow("B1", {500, 30, 400, 300})});
    registry->start({501});
    mac.loop.advance(0.12);
    registry->stop();
    registry->start({502});
    mac.queues.runAll();  // the read of 501 from before the stop
    mac.loop.runUntilIdle();
    EXPECT_TRUE(registry->windowsByPID().empty());
    EXPECT_FALSE(registry->hasLoaded());
    // Lets the second start's own flush fall due; only its result completes the load.
    settle();
    EXPECT_TRUE(registry->hasLoaded());
    EXPECT_EQ(registry->records(false).size(), 1u);
}

TEST_F(WindowRegistryOnSim, AReadStillOnTheQueueWhenTheRegistryGoesDoesNothing) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    registry->start({501});
    mac.loop.advance(0.12);
    // The queued work outlives the registry, so it must notice that its owner is gone before
    // touching it.
    registry.reset();
    mac.queues.runAll();
    mac.loop.advance(10);
    // Destroying the registry publishes nothing, unlike stop(), which does.
    EXPECT_EQ(changes, 0);
}

// The registry goes while its read waits for a hung application: the read stops before the
// next application and touches nothing of the gone registry.
TEST_F(WindowRegistryOnSim, ARegistryGoneWhileItsReadWaitsStopsTheReadBeforeTheNextApplication) {
    for (const int32_t pid : {501, 502, 503}) addApp(pid, {simWindow("W", {0, 30, 400, 300})});
    registry->start({501, 502, 503});
    // All are hung so that each application the read still asked would leave a wait behind to
    // count.
    for (const int32_t pid : {501, 502, 503}) mac.desktop.setHung(pid, true);
    mac.loop.advance(WindowRegistry::coalescingDelay);
    ASSERT_EQ(readsWaiting(), 1u);
    // The simulation calls this when a call has to wait, so the registry is destroyed in the
    // middle of the read of 501.
    mac.accessibility.setWaiter([this](double) { registry.reset(); });
    mac.queues.runAll();
    mac.loop.advance(10);
    const auto waits = mac.accessibility.waits();
    // A single wait shows that 502 and 503 were never asked; a read that went on would have left
    // three.
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].pid, 501);
    EXPECT_EQ(changes, 0);
}

TEST_F(WindowRegistryOnSim, TrackDropsAProcessAtOnceAndReadsANewOne) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    addApp(502, {simWindow("B1", {500, 30, 400, 300})});
    addApp(503, {simWindow("C1", {500, 400, 400, 300})});
    registry->start({501, 502});
    settle();
    changes = 0;

    // The same processes in another order are no change, so nothing is read or published.
    registry->track({502, 501});
    mac.loop.advance(1.0);
    EXPECT_EQ(readsWaiting(), 0u);
    EXPECT_EQ(changes, 0);

    // One call both removes 502 and adds 503. The removal takes effect and is published at once,
    // with its registrations gone; the addition waits for a read. That makes two changes in all.
    registry->track({501, 503});
    EXPECT_EQ(changes, 1);  // before any read
    EXPECT_FALSE(registry->windowsByPID().contains(502));
    EXPECT_FALSE(registry->watchedWindows().contains(id(502, "B1")));
    EXPECT_TRUE(mac.accessibility.registrations(502).empty());
    ax.windowListReads.clear();
    settle();
    // Process 501 was tracked before and after, so it is not read again.
    EXPECT_EQ(ax.windowListReads, (std::map<int32_t, int>{{503, 1}}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(live(503, "C1").record.title, "C1");

    // A notification of the process that left is ignored.
    mac.desktop.moveWindow(serial(502, "B1"), {520, 40});
    mac.loop.advance(1.0);
    EXPECT_EQ(readsWaiting(), 0u);
}

// The creation is passed on as a geometry event before any read, so a listener can react to the
// window before the registry lists it.
TEST_F(WindowRegistryOnSim, ANewWindowIsReportedReadAndWatched) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    registry->start({501});
    settle();
    mac.desktop.openWindow(501, simWindow("A2", {40, 60, 400, 300}));
    mac.loop.runUntilIdle();
    ASSERT_EQ(geometryEvents.size(), 1u);
    // The key is made from the element directly because the window has not been read yet.
    EXPECT_EQ(windowKey(501, geometryEvents[0].second), id(501, "A2"));
    settle();
    EXPECT_EQ(registry->records(false).size(), 2u);
    EXPECT_TRUE(registry->watchedWindows().contains(id(501, "A2")));

    mac.desktop.closeWindow(serial(501, "A2"));
    settle();
    EXPECT_EQ(registry->records(false).size(), 1u);
    // Closing also ends the watch; the set must not keep ids of windows that are gone.
    EXPECT_EQ(registry->watchedWindows(), std::unordered_set<std::string>{id(501, "A1")});
}

// The current Space is a property of every window, so switching it reads each process once and
// publishes one change for all of them together.
TEST_F(WindowRegistryOnSim, AnActiveSpaceChangeRefreshesEveryProcess) {
    mac.desktop.setSpaceCount(2);
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    addApp(502, {simWindow("B1", {500, 30, 400, 300})});
    registry->start({501, 502});
    settle();
    ASSERT_EQ(registry->records(true).size(), 2u);
    ax.windowListReads.clear();
    changes = 0;

    mac.desktop.setActiveSpace(2);
    settle();
    EXPECT_EQ(ax.windowListReads, (std::map<int32_t, int>{{501, 1}, {502, 1}}));
    // Both windows stayed on the first Space; they are still known but no longer count as being on
    // the current one.
    EXPECT_TRUE(registry->records(true).empty());
    EXPECT_EQ(changes, 1);
}

// For a caller that already knows the new frame: the record and its revision change at once, but
// no change is published. An id the registry does not know is ignored.
TEST_F(WindowRegistryOnSim, UpdateFrameSetsAKnownWindowsFrameQuietly) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300})});
    registry->start({501});
    settle();
    changes = 0;
    const auto before = registry->allWindows();
    registry->updateFrame("501:0", {1, 2, 300, 300});
    EXPECT_EQ(registry->allWindows().at(0).record, before.at(0).record);
    registry->updateFrame(id(501, "A1"), {1, 2, 300, 300});
    EXPECT_EQ(live(501, "A1").record.frame, (Rect{1, 2, 300, 300}));
    EXPECT_NE(live(501, "A1").revision, before.at(0).revision);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(registry->window("501:0"), std::nullopt);
    // The element is a known one, but the process is part of the key, so asking for it under
    // another process finds nothing.
    EXPECT_EQ(registry->windowID(502, mac.accessibility.windowElement(serial(501, "A1"))), std::nullopt);
}

// A display written into a record stays through every later read while the window's frame
// stays, and goes when the frame changes; a frame this program set is reported by the next read.
TEST_F(WindowRegistryOnSim, ARecordKeepsItsDisplayWhileItsFrameStays) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300}), simWindow("A2", {50, 60, 400, 300})});
    addApp(502, {simWindow("B1", {600, 30, 400, 300})});
    registry->start({501, 502});
    settle();
    // Writes a display into every record while walking the registry's own map, which works only as
    // long as setDisplayID edits records in place and neither adds nor removes any.
    const auto placeAll = [&] {
        for (const auto& [pid, windows] : registry->windowsByPID())
            for (size_t i = 0; i < windows.size(); ++i) registry->setDisplayID(pid, i, "D");
    };
    // Maps each title to its display, with "-" for none, so the titles in this test have to stay
    // distinct.
    const auto displays = [&] {
        std::map<std::string, std::string> shown;
        for (const auto& [pid, windows] : registry->windowsByPID())
            for (const auto& w : windows) shown[w.record.title.value_or("")] = w.record.displayID.value_or("-");
        return shown;
    };
    changes = 0;
    const uint64_t before = live(501, "A1").revision;
    placeAll();
    // A display is part of the record, so writing it for the first time gives a new revision,
    // although nothing is published.
    EXPECT_NE(live(501, "A1").revision, before);
    const uint64_t placed = live(501, "A1").revision;
    placeAll();
    EXPECT_EQ(live(501, "A1").revision, placed) << "the same display changes nothing";
    EXPECT_EQ(changes, 0);

    const struct Step {
        const char* what;
        std::function<void()> change;
        std::map<std::string, std::string> expected;
    } steps[] = {
        {"nothing", [] {}, {{"A1", "D"}, {"A2", "D"}, {"B1", "D"}}},
        {"title", [&] { mac.desktop.setTitle(serial(501, "A2"), "A2 renamed"); }, {{"A1", "D"}, {"A2 renamed", "D"}, {"B1", "D"}}},
        {"raise", [&] { mac.desktop.raise(serial(501, "A2 renamed")); }, {{"A1", "D"}, {"A2 renamed", "D"}, {"B1", "D"}}},
        {"minimize", [&] { mac.desktop.setMinimized(serial(502, "B1"), true); }, {{"A1", "D"}, {"A2 renamed", "D"}, {"B1", "D"}}},
        {"open", [&] { mac.desktop.openWindow(501, simWindow("A3", {100, 100, 300, 300})); },
         {{"A1", "D"}, {"A2 renamed", "D"}, {"A3", "-"}, {"B1", "D"}}},
        {"move", [&] { mac.desktop.moveWindow(serial(501, "A1"), {500, 400}); },
         {{"A1", "-"}, {"A2 renamed", "D"}, {"A3", "D"}, {"B1", "D"}}},
        {"close", [&] { mac.desktop.closeWindow(serial(501, "A3")); }, {{"A1", "D"}, {"A2 renamed", "D"}, {"B1", "D"}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Every window has a display again before each step, so a "-" in the expected map comes
        // from that step alone. A3 is without one when it opens and has one in the next step,
        // while A1 loses its own there by moving.
        placeAll();
        step.change();
        registry->scheduleRefresh(std::set<int32_t>{501, 502});
        settle();
        EXPECT_EQ(displays(), step.expected);
    }

    // This program moves a window: its display goes at once, and the read after it reports the
    // change though it reads the frame already set.
    placeAll();
    changes = 0;
    // Only the origin changes and the size stays 400 by 300: a move alone is enough to lose the
    // display.
    const Rect moved{700, 200, 400, 300};
    mac.desktop.moveWindow(serial(501, "A2 renamed"), moved.origin);
    // The desktop has moved too, so the next read finds the very frame stored here. The registry
    // has to remember that it still owes a report, since comparing the frames would show no
    // difference.
    registry->updateFrame(id(501, "A2 renamed"), moved);
    EXPECT_EQ(live(501, "A2 renamed").record.displayID, std::nullopt);
    EXPECT_EQ(live(501, "A1").record.displayID, "D");
    EXPECT_EQ(changes, 0);
    registry->scheduleRefresh(std::set<int32_t>{501});
    settle();
    EXPECT_EQ(changes, 1);
    registry->scheduleRefresh(std::set<int32_t>{501});
    settle();
    EXPECT_EQ(changes, 1) << "reported once";
}

// Each change of the desktop is read again; the kept list then holds what a registry reading
// the desktop for the first time holds, each window with its element, space and stacking place,
// every window watched, and a change is published exactly when the records changed. Two
// windows of one application share an element hash, so one id is listed twice. A window on
// another Space that moves onto the place of one that shows counts as shown, though the
// on-screen list stays as it was.
TEST_F(WindowRegistryOnSim, AReadAfterEachChangeHoldsWhatAFirstReadHolds) {
    // With the same hash in the same process both windows get the id "503:77", so an id cannot be
    // relied on to find one window in the list.
    auto twin = simWindow("Twin", {400, 300, 300, 200});
    twin.axHash = 77;
    auto other = simWindow("Other twin", {420, 320, 300, 200});
    other.axHash = 77;
    addApp(501, {simWindow("A1", {0, 30, 400, 300}), simWindow("A2", {50, 60, 400, 300})});
    addApp(502, {simWindow("B1", {600, 30, 400, 300})});
    addApp(503, {twin, other});
    mac.desktop.setSpaceCount(2);
    // Asks the desktop each time, so the step that hides an application is seen by the next flush.
    registry->isAppHidden = [&](int32_t pid) { return mac.desktop.app(pid)->hidden; };
    registry->start({501, 502, 503});
    settle();

    // The revision is left out on purpose of the comparison: it reflects a registry's own past,
    // which a registry started a moment ago does not share.
    const auto same = [](const LiveWindow& a, const LiveWindow& b) {
        return a.record == b.record && a.element == b.element && a.onCurrentSpace == b.onCurrentSpace &&
               a.zOrder == b.zOrder;
    };
    // The steps build on each other and look windows up by their current titles. On the other
    // Space A2 is first resized to 300 by 300 and then moved to {102, 101}, two points and one
    // point from A3 at {100, 100}; within four points it matches A3's on-screen entry.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"title", [&] { mac.desktop.setTitle(serial(501, "A2"), "A2 renamed"); }},
        {"title of a twin", [&] { mac.desktop.setTitle(serial(503, "Other twin"), "Twin 2"); }},
        {"move", [&] { mac.desktop.moveWindow(serial(501, "A1"), {500, 400}); }},
        {"raise", [&] { mac.desktop.raise(serial(503, "Twin")); }},
        {"minimize", [&] { mac.desktop.setMinimized(serial(501, "A1"), true); }},
        {"other Space", [&] { mac.desktop.setWindowSpace(serial(501, "A2 renamed"), 2); }},
        {"open", [&] { mac.desktop.openWindow(501, simWindow("A3", {100, 100, 300, 300})); }},
        {"resize on the other Space", [&] { mac.desktop.resizeWindow(serial(501, "A2 renamed"), {300, 300}); }},
        {"move onto a shown window", [&] { mac.desktop.moveWindow(serial(501, "A2 renamed"), {102, 101}); }},
        {"close", [&] { mac.desktop.closeWindow(serial(501, "A1")); }},
        {"hide", [&] { mac.desktop.hide(502); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        // A copy, because the registry goes on writing into its own lists during the step.
        const auto before = registry->windowsByPID();
        changes = 0;
        step();
        registry->scheduleRefresh(std::set<int32_t>{501, 502, 503});
        settle();

        // Built only after the first registry has settled, so it sees the finished step. Its
        // changes are not counted, since the counter hangs on the other registry.
        WindowRegistry fresh(platform, permission);
        // Without the same callback the fresh registry would take a hidden application's windows
        // for windows on another Space.
        fresh.isAppHidden = registry->isAppHidden;
        fresh.start({501, 502, 503});
        settle();
        ASSERT_EQ(registry->windowsByPID().size(), fresh.windowsByPID().size());
        std::unordered_set<std::string> ids;
        bool recordsChanged = false;
        for (const auto& [pid, windows] : fresh.windowsByPID()) {
            const auto& kept = registry->windowsByPID().at(pid);
            ASSERT_EQ(kept.size(), windows.size()) << pid;
            for (size_t i = 0; i < windows.size(); ++i) EXPECT_TRUE(same(kept[i], windows[i])) << windows[i].record.title.value_or("");
            const auto& old = before.at(pid);
            // The sizes are compared first because std::equal with three iterators reads as many
            // kept windows as there are old ones.
            recordsChanged |= old.size() != kept.size() ||
                              !std::equal(old.begin(), old.end(), kept.begin(),
                                          [](const LiveWindow& a, const LiveWindow& b) { return a.record == b.record; });
            // A set, since the twins contribute the same id twice while the registry watches it
            // once.
            for (const auto& window : windows) ids.insert(window.record.id);
        }
        EXPECT_EQ(registry->watchedWindows(), ids);
        if (recordsChanged) {
            EXPECT_EQ(changes, 1);
        }
        if (name == "nothing") {
            EXPECT_EQ(changes, 0);
        }
    }
}

// Later reads write over the strings and lists of earlier ones, take over only the fields that
// differ and match the windows to the on-screen list through an index kept between updates:
// after each change the registry holds what a registry reading the desktop for the first time
// holds, and its ids revision moves exactly when an id came or went. A window keeps the revision
// of its record exactly while the record stays; a new record has a revision not seen before. One
// application has enough windows to be matched through the index also when the screen stayed.
TEST_F(WindowRegistryOnSim, ReusedReadsHoldWhatAFirstReadHoldsAndTellWhenIdsComeOrGo) {
    addApp(501, {simWindow("A1", {0, 30, 400, 300}), simWindow("A2", {50, 60, 400, 300})});
    addApp(502, {simWindow("B1", {600, 30, 400, 300})});
    std::vector<sim::SimWindow> many;
    // Neighbours are 20 points apart across and 9 down, more than the four points of tolerance, so
    // each window can match only its own entry until a step moves one.
    for (int i = 0; i < 40; ++i) many.push_back(simWindow("C" + std::to_string(i), {10.0 + 20 * i, 40.0 + 9 * i, 300, 200}));
    addApp(503, many);
    // Captured by reference by the quit step, which shortens it; the later refresh and the fresh
    // registry then use the shortened list as well.
    std::vector<int32_t> tracked{501, 502, 503};
    registry->start(tracked);
    settle();

    const auto idsNow = [&] {
        std::set<std::string> ids;
        for (const auto& [pid, windows] : registry->windowsByPID())
            for (const auto& window : windows) ids.insert(window.record.id);
        return ids;
    };
    // Steps come in pairs where a field goes and returns: a longer title and a shorter one, a
    // document and none, a dialog and a standard window, 29 points wide and 300 again. What an
    // earlier read left behind would show in the second half. The move to {32, 51} puts C4 two
    // points from C1 at {30, 49}, so both compete for the same place.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"title", [&] { mac.desktop.setTitle(serial(501, "A2"), "A2 renamed, and now longer than before"); }},
        {"shorter title", [&] { mac.desktop.setTitle(serial(501, "A2 renamed, and now longer than before"), "A"); }},
        {"title through an update", [&] { mac.desktop.updateWindow(serial(501, "A"), [](auto& w) { w.title = "A again"; }); }},
        {"document", [&] { mac.desktop.updateWindow(serial(502, "B1"), [](auto& w) { w.document = "file:///tmp/B1.txt"; }); }},
        {"no document", [&] { mac.desktop.updateWindow(serial(502, "B1"), [](auto& w) { w.document.reset(); }); }},
        {"not movable", [&] { mac.desktop.updateWindow(serial(501, "A1"), [](auto& w) { w.movable = false; }); }},
        {"size unreadable", [&] { mac.desktop.updateWindow(serial(503, "C7"), [](auto& w) { w.sizeReadable = false; }); }},
        {"size readable", [&] { mac.desktop.updateWindow(serial(503, "C7"), [](auto& w) { w.sizeReadable = true; }); }},
        {"dialog", [&] { mac.desktop.updateWindow(serial(503, "C8"), [](auto& w) { w.subrole = "AXDialog"; }); }},
        {"standard again", [&] { mac.desktop.updateWindow(serial(503, "C8"), [](auto& w) { w.subrole = "AXStandardWindow"; }); }},
        {"move", [&] { mac.desktop.moveWindow(serial(503, "C3"), {700, 500}); }},
        {"move onto another", [&] { mac.desktop.moveWindow(serial(503, "C4"), {32, 51}); }},
        {"resize", [&] { mac.desktop.resizeWindow(serial(501, "A1"), {250, 180}); }},
        {"too small", [&] { mac.desktop.resizeWindow(serial(503, "C5"), {29, 200}); }},
        {"large again", [&] { mac.desktop.resizeWindow(serial(503, "C5"), {300, 200}); }},
        {"main window", [&] { mac.desktop.setMainWindow(serial(503, "C9")); }},
        {"raise", [&] { mac.desktop.raise(serial(503, "C20")); }},
        {"minimize", [&] { mac.desktop.setMinimized(serial(503, "C11"), true); }},
        {"open", [&] { mac.desktop.openWindow(501, simWindow("A3", {100, 100, 300, 300})); }},
        {"close", [&] { mac.desktop.closeWindow(serial(503, "C0")); }},
        {"hide", [&] { mac.desktop.hide(502); }},
        {"quit", [&] {
             mac.desktop.quit(502);
             tracked = {501, 503};
             registry->track(tracked);
         }},
    };
    // The highest revision seen in any window before the current step, carried across the steps,
    // so that numbers of windows since gone are not accepted as new either.
    uint64_t lastRevision = 0;
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        const auto idsBefore = idsNow();
        const uint64_t revisionBefore = registry->windowIDsRevision();
        std::map<std::string, const LiveWindow*> windowsBefore;
        // The map above points into this copy, so it has to live until the checks at the end of
        // the step.
        const auto listsBefore = registry->windowsByPID();
        for (const auto& [pid, windows] : listsBefore)
            for (const auto& window : windows) {
                windowsBefore.emplace(window.record.id, &window);
                lastRevision = std::max(lastRevision, window.revision);
            }
        step();
        registry->scheduleRefresh(std::set<int32_t>(tracked.begin(), tracked.end()));
        settle();

        // Neither registry has a callback for hidden applications here, so the hide step is judged
        // alike by both.
        WindowRegistry fresh(platform, permission);
        fresh.start(tracked);
        settle();
        ASSERT_EQ(registry->windowsByPID().size(), fresh.windowsByPID().size());
        for (const auto& [pid, windows] : fresh.windowsByPID()) {
            const auto& kept = registry->windowsByPID().at(pid);
            ASSERT_EQ(kept.size(), windows.size()) << pid;
            for (size_t i = 0; i < windows.size(); ++i) {
                SCOPED_TRACE(windows[i].record.title.value_or(""));
                EXPECT_TRUE(kept[i].record == windows[i].record);
                EXPECT_TRUE(kept[i].element == windows[i].element);
                EXPECT_EQ(kept[i].onCurrentSpace, windows[i].onCurrentSpace);
                EXPECT_EQ(kept[i].zOrder, windows[i].zOrder);
                const auto old = windowsBefore.find(kept[i].record.id);
                if (old == windowsBefore.end()) {
                    // A window that is new, or back after a time off the list like C5 once it is
                    // large enough, must not reuse a number already seen.
                    EXPECT_GT(kept[i].revision, lastRevision);
                } else {
                    // Compares two truth values, so it fails both when a changed record keeps its
                    // revision and when an unchanged one gets a new one.
                    EXPECT_EQ(kept[i].revision == old->second->revision, kept[i].record == old->second->record);
                    // A changed revision must also lie above all earlier ones, so a listener that
                    // kept an old number can never mistake the new record for it.
                    EXPECT_TRUE(kept[i].revision == old->second->revision || kept[i].revision > lastRevision);
                }
            }
        }
        // Holds in both directions: a rename or a move must leave the ids revision alone, while
        // opening, closing, quitting, or a window becoming a dialog or too small must move it.
        EXPECT_EQ(registry->windowIDsRevision() != revisionBefore, idsNow() != idsBefore);
    }
}
