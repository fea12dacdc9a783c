/*
 * Checks how buttons are rebuilt after something changes: which bar gets them, when they are
 * grouped or overflow, and which ranks the user order keeps. Tests change the simulated desktop or
 * the settings, let the registry settle, and then read the bars and the order tracker. Two of them
 * walk through a series of changes and compare the result after each with one worked out
 * independently, so work reused from an earlier refresh can't go stale unnoticed. The last test
 * sets the state of a fake registry by hand to see when ranks may be dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/ScreenGeometry.h"
#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

using Buttons = LiveShell;

TEST_F(Buttons, ADraggedBarKeepsItsButtonsWhileTheOthersUpdate) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    // A bar in the middle of a drag is skipped by the refresh, since new items would disturb the
    // button being moved.
    bar("U2").dragging = "app:com.example.Mail";
    coordinator->store().pin({"com.example.Notes", "/Applications/Notes.app", "Notes"});
    // The pin only schedules a refresh; nothing reaches the bars before this delay has passed.
    mac.loop.advance(ButtonRefresh::rebuildDelay);
    EXPECT_EQ(calls(), (std::vector<std::string>{"buttons U1"}));
}

TEST_F(Buttons, GroupWhenFullGroupsOnlyWhenTheWindowsNoLongerFit) {
    launch([](TaskbarSettings& s) { s.grouping = GroupingMode::groupWhenFull; });
    auto mailButtons = [&] {
        return std::count_if(bar().items().begin(), bar().items().end(),
                             [](const TaskbarItem& i) { return i.appKey == "com.example.Mail"; });
    };
    EXPECT_EQ(mailButtons(), 2);
    // Room for exactly three buttons of 48 pt on a leading bar.
    bar().startWidth = 100;
    // This makes the tray 1162 wide. With 100 + 12 at the start and 16 beside the tray, 1290 of
    // 1440 pt are taken and 150 remain, enough for three buttons at 50 pt each.
    bar().trayWidth = 1440 - 100 - 12 - 16 - 3 * 50;
    change([](TaskbarSettings& s) { s.alignment = TaskbarAlignment::leading; });
    EXPECT_EQ(mailButtons(), 2);
    sim::SimWindow extra;
    extra.title = "Drafts";
    extra.frame = Rect(400, 200, 600, 400);
    // A fourth window no longer fits in the three places, so Mail's windows now share one button.
    mac.desktop.openWindow(501, extra);
    settle();
    EXPECT_EQ(mailButtons(), 1);
}

TEST_F(Buttons, TheQuickLookButtonFollowsThePanelWhileTrackingRuns) {
    sim::SimApp service;
    service.pid = 900;
    service.bundleID = "com.apple.quicklook.QuickLookUIService";
    service.policy = platform::ActivationPolicy::accessory;
    mac.desktop.addRunning(service);
    launch();
    auto last = [&] { return bar().items().back(); };
    // The panel carries the pid of the service started above, which lets a click find the process
    // to activate.
    factory.quickLook->panel = QuickLookPanel{900, "report.pdf", true, 7};
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_EQ(last().id, QuickLookPanel::itemID);
    EXPECT_EQ(last().title, "report.pdf");
    // Only the panel's button may be active while it has the focus, even though another
    // application's window is still in front.
    EXPECT_EQ(std::count_if(bar().items().begin(), bar().items().end(), [](const TaskbarItem& i) { return i.isActive; }), 1);
    EXPECT_TRUE(last().isActive);

    factory.quickLook->panel->title = "notes.txt";
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_EQ(last().title, "notes.txt");

    // A click raises the panel's windows and brings its process forward.
    const size_t handled = mac.workspace.handleRequests().size();
    activate(HitTarget::item(QuickLookPanel::itemID));
    // Without a new request the check of the last one would look at something older than the
    // click.
    ASSERT_GT(mac.workspace.handleRequests().size(), handled);
    EXPECT_EQ(mac.workspace.handleRequests().back().rfind("activate 900", 0), 0u);

    change([](TaskbarSettings& s) { s.showTaskbar = false; });
    EXPECT_FALSE(coordinator->quickLook().isRunning());
    EXPECT_EQ(coordinator->quickLook().panel(), std::nullopt);
    // Reads are counted from here, after polling has stopped; two seconds would cover any poll
    // still pending.
    const int reads = factory.quickLook->reads;
    mac.loop.advance(2.0);
    EXPECT_EQ(factory.quickLook->reads, reads);
    change([](TaskbarSettings& s) { s.showTaskbar = true; });
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_EQ(last().id, QuickLookPanel::itemID);

    factory.quickLook->panel.reset();
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_NE(last().id, QuickLookPanel::itemID);
}

// A bar too short for one button still gets one; the rest goes to the overflow.
TEST_F(Buttons, AShortBarStillShowsOneButton) {
    launch([](TaskbarSettings& s) { s.alignment = TaskbarAlignment::leading; });
    // The fixed parts come to 700 + 12 + 700 + 16 = 1428 of 1440 pt. The remaining 12 can't hold a
    // button, yet one is shown.
    bar().startWidth = 700;
    bar().trayWidth = 700;
    // Changing the fake's widths announces nothing, so the refresh is asked for directly.
    coordinator->buttons().refreshButtons();
    EXPECT_EQ(bar().items().size(), 1u);
    EXPECT_FALSE(bar().overflow().empty());
}

// A refresh keeps the rank of every application and window that is still there, one without
// a bundle identifier too, and forgets the keys of what went or never was.
TEST_F(Buttons, TheOrderForgetsExactlyWhatIsGone) {
    // Has no bundle identifier, so its key is made from the pid: app:pid:900.
    sim::SimApp tool;
    tool.pid = 900;
    tool.name = "tool";
    sim::SimWindow window;
    window.title = "Canvas";
    window.frame = Rect(400, 200, 600, 400);
    mac.desktop.addRunning(tool, {window});
    launch();
    OrderTracker& order = coordinator->buttons().order();
    // A copy, not a reference, so later refreshes can be compared with the ranks as they were at
    // launch.
    const OrderTracker::Ranks live = order.ranks();
    const std::string shopping = windowButton(502, "Shopping");
    // Confirms that the keys are there to begin with; otherwise the comparisons below could hold
    // without showing anything.
    for (const std::string& key : {std::string("app:pid:900"), std::string("app:com.example.Notes"), shopping,
                                   windowButton(900, "Canvas")})
        ASSERT_TRUE(live.contains(key)) << key;
    // Ranking an unknown key adds it. Some of these differ from a live key only by a missing
    // prefix, or are nothing but a prefix, so a loose match would keep them.
    for (const char* stale : {"app:com.example.Gone", "win:gone", "pid:900", "com.example.Mail", "app:", "win:"})
        order.rank(stale);
    coordinator->buttons().refreshButtons();
    // Equal ranks mean that the stale keys are gone and also that no surviving key changed its
    // place.
    EXPECT_EQ(order.ranks(), live);

    // What goes is forgotten, however many refreshes found nothing gone before.
    coordinator->buttons().refreshButtons();
    // Worked out while the window is still open, because the helper finds it by its title.
    const std::string sent = windowButton(501, "Sent");
    mac.desktop.closeWindow(mac.desktop.windowTitled(501, "Sent")->serial);
    settle();
    EXPECT_FALSE(order.ranks().contains(sent));
    mac.desktop.quit(502);
    settle();
    EXPECT_FALSE(order.ranks().contains("app:com.example.Notes"));
    EXPECT_FALSE(order.ranks().contains(shopping));
    // Three keys went: the one of the closed window, the one of Notes and the one of its window.
    EXPECT_EQ(order.ranks().size(), live.size() - 3);
}

// Between refreshes the order keeps what stays, also when a raise reorders the windows, and
// forgets an application replaced by another and the keys ranked since.
TEST_F(Buttons, TheOrderFollowsEachChangeBetweenRefreshes) {
    // Makes applications that differ in pid alone, so their keys are app:pid:900 and app:pid:901.
    const auto tool = [](int32_t pid) {
        sim::SimApp app;
        app.pid = pid;
        app.name = "tool";
        return app;
    };
    mac.desktop.addRunning(tool(900));
    launch();
    OrderTracker& order = coordinator->buttons().order();
    const OrderTracker::Ranks live = order.ranks();
    ASSERT_TRUE(live.contains("app:pid:900"));

    // Raising changes the stacking order of the windows but not which ones exist, so no rank may
    // move.
    mac.desktop.raise(mac.desktop.windowTitled(501, "Sent")->serial);
    settle();
    EXPECT_EQ(order.ranks(), live);

    // Added while applications and windows stay the same. The refresh must notice the new key
    // itself and can't rely on something having closed.
    order.rank("win:gone");
    coordinator->buttons().refreshButtons();
    EXPECT_EQ(order.ranks(), live);

    // Both changes happen before settling, so the refresh sees as many applications as before.
    // Comparing counts alone would miss the exchange.
    mac.desktop.quit(900);
    mac.desktop.addRunning(tool(901));
    settle();
    EXPECT_FALSE(order.ranks().contains("app:pid:900"));
    EXPECT_TRUE(order.ranks().contains("app:pid:901"));
    EXPECT_EQ(order.ranks().size(), live.size());
}

// With a bar per display showing its own windows, a window's button follows the window when it
// moves and when the displays change under it.
TEST_F(Buttons, AWindowsButtonIsOnTheBarOfItsDisplayAfterEachChange) {
    launch([](TaskbarSettings& s) {
        s.displayMode = DisplayMode::allDisplays;
        s.multiDisplayWindows = MultiDisplayWindows::thatDisplay;
    });
    const std::string inbox = windowButton(501, "Inbox");
    // Returns every display whose bar shows the button, so a copy left behind on the old bar makes
    // the result too long.
    const auto barsShowing = [&](const std::string& id) {
        std::vector<std::string> shown;
        for (const auto& [display, bar] : coordinator->bars().byDisplay())
            if (std::any_of(bar->items().begin(), bar->items().end(), [&](const TaskbarItem& i) { return i.id == id; }))
                shown.push_back(display);
        return shown;
    };
    // The display the window overlaps most in the simulation.
    const auto displayOfInbox = [&] {
        const Rect w = mac.desktop.windowTitled(501, "Inbox")->frame;
        std::string best;
        // Starting at zero means that a display has to overlap the window to be chosen, and on
        // equal areas the first one stays.
        double most = 0;
        for (const sim::SimDisplay& d : mac.desktop.displays()) {
            const double width = std::min(w.maxX(), d.frame.maxX()) - std::max(w.minX(), d.frame.minX());
            const double height = std::min(w.maxY(), d.frame.maxY()) - std::max(w.minY(), d.frame.minY());
            // Both sides must be positive: for a display apart from the window in both directions,
            // two negative lengths would multiply to a positive area.
            if (width > 0 && height > 0 && width * height > most) {
                most = width * height;
                best = d.uuid.value_or("");
            }
        }
        return best;
    };
    // The serial stays with the window, so the steps can move it without searching for its title.
    const uint64_t serial = mac.desktop.windowTitled(501, "Inbox")->serial;
    // The steps build on each other. Making the second display primary shifts the coordinates of
    // the displays, which is why x = -1300 then lies on the other one. At x = 1860 just 60 pt of
    // the window lie before x = 1920, where the display plugged in next begins, so that display
    // takes over the window without its moving.
    const struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"at launch", [] {}},
        {"moved to the second display", [&] { mac.desktop.moveWindow(serial, {1600, 100}); }},
        {"a title changed elsewhere", [&] { mac.desktop.setTitle(mac.desktop.windowTitled(501, "Sent")->serial, "Old"); }},
        {"moved back", [&] { mac.desktop.moveWindow(serial, {100, 80}); }},
        {"the second display made primary", [&] { mac.desktop.setPrimaryDisplay(2); }},
        {"moved onto the other display", [&] { mac.desktop.moveWindow(serial, {-1300, 100}); }},
        {"moved mostly past the last display", [&] { mac.desktop.moveWindow(serial, {1860, 100}); }},
        {"a display plugged in under it", [&] {
             mac.desktop.plugDisplay({.id = 3, .uuid = "U3", .frame = Rect(1920, 0, 1920, 1080)});
         }},
    };
    for (const Step& step : steps) {
        step.change();
        settle();
        // Goes beyond settling, so that work set for later has been done before the bars are read.
        mac.loop.advance(1.0);
        const std::string expected = displayOfInbox();
        // An empty name would mean that the window is on no display, and the comparison after it
        // would have no sense.
        ASSERT_FALSE(expected.empty()) << step.what;
        EXPECT_EQ(barsShowing(inbox), std::vector<std::string>{expected}) << step.what;
    }
}

// A refresh copies only the records and applications that changed since it last copied them:
// after each change its windows are what a copy of every record of the registry, each placed on
// its display, holds, and its applications are the running ones.
TEST_F(Buttons, TheWindowsOfARefreshAreAFreshCopyAfterEachChange) {
    launch([](TaskbarSettings& s) {
        s.displayMode = DisplayMode::allDisplays;
        s.multiDisplayWindows = MultiDisplayWindows::thatDisplay;
    });
    // The second Space has to exist before a later step moves a window to it.
    mac.desktop.setSpaceCount(2);
    // Looks the window up when a step runs, so after the first rename the steps have to say "Sent
    // items".
    const auto serial = [&](int32_t pid, const std::string& title) { return mac.desktop.windowTitled(pid, title)->serial; };
    // Rebuilds the expected list from the whole registry each time and keeps nothing between
    // calls, which is what makes it a measure for the partial copying.
    const auto freshCopy = [&] {
        const bool currentSpaceOnly = coordinator->store().settings().currentSpaceOnly;
        const std::vector<DisplayArea> areas = coordinator->services().displays().areas();
        std::vector<WindowRecord> records;
        coordinator->services().windows().forEachWindow([&](const LiveWindow& window) {
            if (currentSpaceOnly && !window.onCurrentSpace) return;
            // A copy, so that setting its display leaves the registry's own record as it is. A
            // record without a frame, or on no display, keeps the displayID it had.
            WindowRecord record = window.record;
            if (record.frame)
                if (const auto area = ScreenGeometry::display(*record.frame, areas)) record.displayID = area->id;
            records.push_back(std::move(record));
        });
        return records;
    };
    // Each step starts from what the last one left. "Sent items" drops out of the list on moving
    // to the other Space, and the next step brings it back by a setting alone, with no change to
    // the window.
    const struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"title", [&] { mac.desktop.setTitle(serial(501, "Sent"), "Sent items"); }},
        {"move to the other display", [&] { mac.desktop.moveWindow(serial(501, "Inbox"), {1600, 100}); }},
        {"resize", [&] { mac.desktop.resizeWindow(serial(502, "Shopping"), {400, 300}); }},
        {"raise", [&] { mac.desktop.raise(serial(501, "Sent items")); }},
        {"activate", [&] { mac.desktop.activate(502); }},
        {"minimize", [&] { mac.desktop.setMinimized(serial(501, "Inbox"), true); }},
        {"open", [&] { mac.desktop.openWindow(501, test::window("Draft", {50, 60, 500, 400})); }},
        {"other Space", [&] { mac.desktop.setWindowSpace(serial(501, "Sent items"), 2); }},
        {"every Space", [&] { change([](TaskbarSettings& s) { s.currentSpaceOnly = false; }); }},
        {"close", [&] { mac.desktop.closeWindow(serial(501, "Draft")); }},
        {"displays swapped", [&] { mac.desktop.setPrimaryDisplay(2); }},
        {"display plugged in", [&] { mac.desktop.plugDisplay({.id = 3, .uuid = "U3", .frame = Rect(3360, 0, 1920, 1080)}); }},
        {"hide", [&] { mac.desktop.hide(502); }},
        {"quit", [&] { mac.desktop.quit(502); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        settle();
        mac.loop.advance(1.0);
        const std::vector<WindowRecord> fresh = freshCopy();
        EXPECT_EQ(coordinator->buttons().input().windows, fresh);
        // The registry's own records carry the display of their frame, on every Space.
        const std::vector<DisplayArea> areas = coordinator->services().displays().areas();
        // Leaves out the Space filter, so windows that no bar shows are checked too. A failed
        // ASSERT in here ends the visit to that window and not the test.
        coordinator->services().windows().forEachWindow([&](const LiveWindow& window) {
            if (!window.record.frame) return;
            const auto area = ScreenGeometry::display(*window.record.frame, areas);
            ASSERT_TRUE(area);
            EXPECT_EQ(window.record.displayID, area->id) << window.record.title.value_or("");
        });
        // The applications are copied apart from the windows, so they are compared on their own.
        EXPECT_EQ(coordinator->buttons().input().running, coordinator->services().apps().apps());
        // The buttons' windows are those records too, however few of them the build copied.
        for (const auto& [display, bar] : coordinator->bars().byDisplay())
            for (const auto* list : {&bar->items(), &bar->overflow()})
                for (const TaskbarItem& item : *list)
                    for (const WindowRecord& window : item.windows)
                        EXPECT_NE(std::find(fresh.begin(), fresh.end(), window), fresh.end()) << item.id;
        // The buttons are those of builds that group and rank everything anew, as builds do
        // once the order changed.
        std::map<std::string, std::vector<TaskbarItem>> shown;
        // Copies the items together with the overflow, because the refresh below replaces both.
        for (const auto& [display, bar] : coordinator->bars().byDisplay()) {
            shown[display] = bar->items();
            shown[display].insert(shown[display].end(), bar->overflow().begin(), bar->overflow().end());
        }
        // An unknown key changes the order, so the next build can't reuse earlier groups or ranks.
        // If the buttons come out the same, the reused ones were right.
        coordinator->buttons().order().rank("win:ranked-after-every-build");
        coordinator->buttons().refreshButtons();
        for (const auto& [display, bar] : coordinator->bars().byDisplay()) {
            std::vector<TaskbarItem> anew = bar->items();
            anew.insert(anew.end(), bar->overflow().begin(), bar->overflow().end());
            EXPECT_EQ(anew, shown[display]) << display;
        }
    }
}

// The user order forgets buttons that went only once the registry has read every process.
TEST(ButtonOrder, IsPrunedOnlyAfterTheRegistryLoaded) {
    sim::SimMac mac{liveScenario()};
    mac.record();
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator(mac.platform(), diagnostics, factory);
    coordinator.start();
    // Set by hand after start, to hold the registry at the moment when it runs but has not
    // finished reading.
    factory.registry->running = true;
    factory.registry->loaded = false;
    OrderTracker& order = coordinator.buttons().order();
    order.rank("gone");
    coordinator.buttons().refreshButtons();
    EXPECT_TRUE(order.ranks().contains("gone"));
    // Nothing but this flag changes between the two refreshes, so the flag alone decides that the
    // key is dropped.
    factory.registry->loaded = true;
    coordinator.buttons().refreshButtons();
    EXPECT_FALSE(order.ranks().contains("gone"));
    coordinator.stop();
}

}  // namespace
}  // namespace tamsel::test
