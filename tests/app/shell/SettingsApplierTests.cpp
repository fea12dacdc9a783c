/*
 * Checks how settings, safe mode and accessibility trust decide which services run, and that a
 * change reaches only the services it concerns. The recording factory supplies fakes that keep
 * their state in plain fields and write their calls as text into one log. A test typically clears
 * that log, changes a setting and counts the entries. Tests that need a certain state before the
 * start call make, prepare it and start the coordinator themselves; the others use launch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

// Every switch is derived from safe mode, trust, the settings and whether the bars hide.
TEST_F(Coordinator, ApplySettingsFollowsSafeModeTrustAndSettings) {
    struct Expect {
        // The rows below fill these by position, so a flag added or moved here must be added or
        // moved in each row as well.
        bool fitter, titleBar, extras, follower, quickLook, status, switcher, edgeSnap, meter;
        StartKey key;
        size_t hotkeys;
    };
    struct Case {
        const char* name;
        bool safe, trusted;
        std::function<void(TaskbarSettings&)> edit;
        Expect expect;
        bool barsHide = false;  // the bars hide themselves while auto-hide is on
    };
    // Turns on what the defaults leave off: the last row does not call it, and there the meter is
    // off and the start key is none.
    auto all = [](TaskbarSettings& s) {
        s.startKey = StartKey::rightCommand;
        s.showResourceMeter = true;
        s.edge = TaskbarEdge::top;
    };
    // The number of hotkeys registered when the names of all actions are enabled. In this table
    // only safe mode changes it, to 0.
    const size_t enabled = 22;
    // Safe mode leaves only the follower running. Without trust the fitter, title bar menu,
    // extras, switcher and edge snapping are off, while the follower, the Quick Look poll, the
    // meter, the start key and the hotkeys go on.
    const Case cases[] = {
        {"all on", false, true, all, {true, true, true, true, true, false, true, true, true, StartKey::rightCommand, enabled}},
        {"safe mode", true, true, all, {false, false, false, true, false, false, false, false, false, StartKey::none, 0}},
        {"untrusted", false, false, all, {false, false, false, true, true, false, false, false, true, StartKey::rightCommand, enabled}},
        {"taskbar off", false, true,
         [&](TaskbarSettings& s) {
             all(s);
             // Without bars the fitter, extras, follower and Quick Look poll stop and the status
             // item comes on. The title bar menu, switcher, edge snapping and meter do not depend
             // on the bars.
             s.showTaskbar = false;
         },
         {false, true, false, false, false, true, true, true, true, StartKey::rightCommand, enabled}},
        {"auto-hide", false, true,
         [&](TaskbarSettings& s) {
             all(s);
             // Compared with "all on" this turns off the fitter alone, and only because the row's
             // last flag lets the bars hide. The next row has the same settings without that flag
             // and keeps the fitter on.
             s.autoHide = true;
         },
         {false, true, true, true, true, false, true, true, true, StartKey::rightCommand, enabled},
         true},
        {"auto-hide on bars that cannot hide", false, true,
         [&](TaskbarSettings& s) {
             all(s);
             s.autoHide = true;
         },
         {true, true, true, true, true, false, true, true, true, StartKey::rightCommand, enabled}},
        {"features off", false, true,
         [](TaskbarSettings& s) {
             s.keepWindowsClear = false;
             s.windowMenuOnTitleBar = false;
             s.trayMenuBarIcons = false;
             s.windowSwitcher = false;
             s.edgeSnap = false;
         },
         {false, false, false, false, true, false, false, false, false, StartKey::none, enabled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own Mac, factory and coordinator instead of using the fixture's, so
        // no running service or recorded call carries over from the case before.
        sim::SimMac mac;
        DiagnosticsCenter diagnostics{mac.platform()};
        RecordingFactory factory{mac.platform(), diagnostics};
        factory.barsFollowAutoHide = c.barsHide;
        AppCoordinator coordinator(mac.platform(), diagnostics, factory);
        std::set<std::string> everything;
        for (HotkeyAction a : allCases<HotkeyAction>()) everything.insert(std::string(toString(a)));
        // Hotkeys, safe mode, settings and trust are all in place before the start, so the first
        // apply already sees the whole state of the case.
        coordinator.store().setEnabledHotkeys(everything);
        coordinator.store().setSafeModeForced(c.safe);
        TaskbarSettings s = coordinator.store().settings();
        c.edit(s);
        coordinator.store().setSettings(s);
        factory.permission->trusted = c.trusted;
        coordinator.start();
        mac.loop.runUntilIdle();

        const Expect& e = c.expect;
        EXPECT_EQ(coordinator.services().fitter().isEnabled(), e.fitter);
        EXPECT_EQ(factory.titleBarMenu->isEnabled, e.titleBar);
        EXPECT_EQ(factory.extras->on, e.extras);
        EXPECT_EQ(factory.follower->on, e.follower);
        EXPECT_EQ(coordinator.quickLook().isRunning(), e.quickLook);
        EXPECT_EQ(factory.statusItem->on, e.status);
        EXPECT_EQ(factory.switcher->isEnabled, e.switcher);
        EXPECT_EQ(factory.edgeSnap->isEnabled, e.edgeSnap);
        EXPECT_EQ(factory.meter->on, e.meter);
        EXPECT_EQ(factory.startKey->key, e.key);
        EXPECT_EQ(factory.hotkeys->registered.size(), e.hotkeys);
        // Holds a value in the safe mode case too, where it is an empty set: "none registered"
        // differs from "not applied yet".
        ASSERT_TRUE(coordinator.settingsApplier().registeredHotkeys().has_value());

        // Applying again changes nothing and restarts nothing.
        factory.calls.clear();
        coordinator.settingsApplier().applySettings();
        // The streamed message is evaluated only when the check fails, and then the log has a
        // first entry to show.
        EXPECT_TRUE(factory.calls.log.empty()) << factory.calls.log.front();
        coordinator.stop();
    }
}

TEST_F(Coordinator, EdgeSnappingStaysOffFromMacOS15) {
    mac.processInfo.version = {15, 0, 0};
    launch();
    EXPECT_FALSE(factory.edgeSnap->isEnabled);
    EXPECT_TRUE(factory.switcher->isEnabled);
}

TEST_F(Coordinator, SwitchersRestartOnlyWhenTheirFlagChanges) {
    launch();
    factory.calls.clear();
    // The running switcher takes over the Command-Tab flag in place; no start is recorded for it.
    change([](TaskbarSettings& s) { s.windowSwitcherCommandTab = true; });
    EXPECT_TRUE(factory.switcher->replacesCommandTab);
    EXPECT_EQ(factory.calls.count("switcher start"), 0u);
    change([](TaskbarSettings& s) { s.windowSwitcher = false; });
    change([](TaskbarSettings& s) { s.edgeSnap = false; });
    change([](TaskbarSettings& s) { s.startKey = StartKey::rightOption; });
    change([](TaskbarSettings& s) { s.windowMenuOnTitleBar = false; });
    // Turning the switcher off is recorded as a start call too, which is why the count goes from 0
    // to 1 here. Each of the four changes adds one entry for its own service and none for the
    // other three.
    EXPECT_EQ(factory.calls.count("switcher start"), 1u);
    EXPECT_EQ(factory.calls.count("edge snap restart"), 1u);
    EXPECT_EQ(factory.calls.count("start key restart"), 1u);
    EXPECT_EQ(factory.calls.count("title bar menu tap off"), 1u);
}

TEST_F(Coordinator, TurningAutoHideOffFitsVisibleWindowsAfterAFifthOfASecond) {
    factory.barsFollowAutoHide = true;
    make();
    // Auto-hide is turned on before the start, so the later switch to off is the only change the
    // cleared log can show.
    change([](TaskbarSettings& s) { s.autoHide = true; });
    // These are the windows 1:1, 1:2 and 2:1 of the calls below. The second is minimized and the
    // third is on another space, which leaves 1:1 as the only one to fit.
    factory.registry->add(1);
    factory.registry->add(1).record.minimized = true;
    factory.registry->add(2).onCurrentSpace = false;
    coordinator->start();
    EXPECT_FALSE(coordinator->services().fitter().isEnabled());
    factory.calls.clear();
    change([](TaskbarSettings& s) { s.autoHide = false; });
    EXPECT_TRUE(coordinator->services().fitter().isEnabled());
    EXPECT_EQ(factory.calls.count("fitter reset"), 1u);
    // The delay is part of the recorded call, so the test need not let the 200 ms pass.
    EXPECT_EQ(factory.calls.count("fit 1:1 after 200 ms"), 1u);
    EXPECT_EQ(factory.calls.count("fit 1:2 after 200 ms") + factory.calls.count("fit 2:1 after 200 ms"), 0u);
}

// Until the bars can hide, turning auto-hide on keeps windows clear of them.
TEST_F(Coordinator, AutoHideOnBarsThatDoNotHideKeepsWindowsClear) {
    launch();
    const DisplayArea main = coordinator->services().displays().areas().at(0);
    change([](TaskbarSettings& s) { s.autoHide = true; });
    EXPECT_TRUE(coordinator->services().fitter().isEnabled());
    // The bar still claims its strip of the display, so the work area left for windows differs
    // from the visible frame.
    EXPECT_EQ(coordinator->bars().taskbarZones().size(), 1u);
    EXPECT_NE(coordinator->bars().workArea(main), main.visibleFrame);
}

TEST_F(Coordinator, SameShortcutActionsAreNotRegisteredAgain) {
    make();
    coordinator->store().setEnabledHotkeys({"startMenu", "showDesktop"});
    coordinator->start();
    EXPECT_EQ(factory.calls.count("hotkeys register 2"), 1u);
    // An identifier of a newer version names no action: the set of actions is unchanged.
    coordinator->store().setEnabledHotkeys({"startMenu", "showDesktop", "futureAction"});
    EXPECT_EQ(factory.calls.count("hotkeys register 2"), 1u);
    coordinator->store().setEnabledHotkeys({"startMenu"});
    EXPECT_EQ(factory.calls.count("hotkeys register 1"), 1u);
    // An empty set is recorded as unregistering, not as a registration of 0 hotkeys.
    coordinator->store().setEnabledHotkeys({});
    EXPECT_EQ(factory.calls.count("hotkeys unregister"), 1u);
}

TEST_F(Coordinator, ThemeChangeCountsOneEventAndChangesTheMenuAppearance) {
    launch();
    EXPECT_EQ(coordinator->menuAppearance(), std::nullopt);
    const std::pair<TaskbarTheme, std::optional<platform::MenuAppearance>> themes[] = {
        {TaskbarTheme::windows10, platform::MenuAppearance::darkAqua},
        {TaskbarTheme::windows7, platform::MenuAppearance::aqua},
        {TaskbarTheme::windowsXP, platform::MenuAppearance::aqua},
        {TaskbarTheme::windows11, std::nullopt},
    };
    for (auto [theme, appearance] : themes) {
        change([theme](TaskbarSettings& s) { s.theme = theme; });
        EXPECT_EQ(coordinator->menuAppearance(), appearance);
    }
    // One event for each of the four themes set in the loop, the return to windows11 included; the
    // theme in force at launch is not counted.
    EXPECT_EQ(diagnostics.eventCounts()[std::string(toString(OrrinEvent::themeSelected))], 4);
    EXPECT_TRUE(logged(std::string(toString(OrrinEvent::themeSelected)) + " windows10"));
    // windows10 alone gave darkAqua above. With the taskbar off in the same change the menus get
    // no appearance from the theme.
    change([](TaskbarSettings& s) {
        s.theme = TaskbarTheme::windows10;
        s.showTaskbar = false;
    });
    EXPECT_EQ(coordinator->menuAppearance(), std::nullopt);
}

TEST_F(Coordinator, TaskbarOffClosesPopupsAndPutsTheDockBackThenOnReappliesIt) {
    launch();
    // Gives the fake Dock a saved menu bar state to go back to, which is "hidden". Turning the
    // taskbar off then records that state being set again.
    factory.dock->menuBarOriginal = true;
    coordinator->popups().quickSettings();
    coordinator->popups().calendar();
    factory.calls.clear();

    change([](TaskbarSettings& s) { s.showTaskbar = false; });
    EXPECT_TRUE(logged("taskbar off"));
    EXPECT_EQ(factory.calls.count("quick settings closed"), 1u);
    EXPECT_EQ(factory.calls.count("calendar closed"), 1u);
    EXPECT_EQ(factory.calls.count("dock restore keeping choice"), 1u);
    EXPECT_EQ(factory.calls.count("menu bar hidden"), 1u);
    EXPECT_TRUE(logged("menu bar restored"));
    EXPECT_TRUE(coordinator->bars().byDisplay().empty());
    EXPECT_TRUE(factory.statusItem->on);
    EXPECT_FALSE(coordinator->quickLook().isRunning());
    EXPECT_FALSE(coordinator->services().fitter().isEnabled());

    // The Dock was restored with its choice kept, so there is still a choice to reapply when the
    // bars return.
    change([](TaskbarSettings& s) { s.showTaskbar = true; });
    EXPECT_TRUE(logged("taskbar on"));
    EXPECT_EQ(factory.calls.count("dock reapply"), 1u);
    EXPECT_EQ(factory.calls.count("menu bar reapply"), 1u);
    EXPECT_EQ(coordinator->bars().byDisplay().size(), 1u);
    EXPECT_FALSE(factory.statusItem->on);
}

TEST_F(Coordinator, SettingsChangesReachTheServicesTheyConcern) {
    launch();
    struct Case {
        const char* name;
        std::function<void(TaskbarSettings&)> edit;
        const char* call;  // empty: none of the calls below
    };
    // The cases run in order on one coordinator and build on each other: "latitude only" changes
    // the place that the case before it stored, and would dereference an empty optional without
    // it.
    const Case cases[] = {
        {"thumbnails", [](TaskbarSettings& s) { s.previewThumbnails = !s.previewThumbnails; }, "previews cleared"},
        {"private apps", [](TaskbarSettings& s) { s.privateBundleIDs.push_back("com.example.vault"); }, "previews cleared"},
        {"edge", [](TaskbarSettings& s) { s.edge = TaskbarEdge::left; }, "dock follows edge"},
        {"hide for apps", [](TaskbarSettings& s) { s.hideTaskbarForApps.push_back("com.example.game"); }, "full screen evaluate"},
        {"weather on", [](TaskbarSettings& s) { s.weatherEnabled = true; }, "weather fetch"},
        {"place", [](TaskbarSettings& s) { s.weatherPlace = WeatherPlace{"Seoul", 37.56, 126.97}; }, "weather fetch"},
        {"latitude only", [](TaskbarSettings& s) { s.weatherPlace->latitude = 37.57; }, "weather fetch"},
        {"current location", [](TaskbarSettings& s) { s.weatherUsesCurrentLocation = true; }, "weather fetch"},
        {"unrelated", [](TaskbarSettings& s) { s.showResourceMeter = !s.showResourceMeter; }, ""},
    };
    const char* watched[] = {"previews cleared", "dock follows edge", "full screen evaluate", "weather fetch"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        factory.calls.clear();
        change(c.edit);
        // All the watched calls are counted for each case, so a change that also reached another
        // of these services would fail. The empty name of "unrelated" matches none of them.
        for (const char* call : watched)
            EXPECT_EQ(factory.calls.count(call), std::string(call) == c.call ? 1u : 0u) << call;
        // Each change, even the unrelated one, updates the bar's buttons once; the entry ends with
        // the key of the display.
        EXPECT_EQ(factory.calls.count("buttons " + coordinator->bars().byDisplay().begin()->first), 1u);
    }
}

}  // namespace
}  // namespace tamsel::test
