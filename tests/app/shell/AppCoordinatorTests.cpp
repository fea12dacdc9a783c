#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

class Coordinator : public ::testing::Test {
protected:
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    std::unique_ptr<AppCoordinator> coordinator;

    platform::UserDefaults& defaults() { return mac.defaults.standard(); }
    void storeGuard(int failures, bool inProgress) {
        StoredDefaults::saveLaunchGuard({failures, inProgress}, defaults(), diagnostics);
    }
    LaunchGuard guard() { return StoredDefaults::loadLaunchGuard(defaults()); }
    void holdShift() {
        platform::Event e;
        e.type = platform::EventType::flagsChanged;
        e.flags = platform::EventFlag::shift;
        mac.events.inject(e);
        mac.loop.runUntilIdle();
    }
    AppCoordinator& make() {
        coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, factory);
        return *coordinator;
    }
    AppCoordinator& launch() {
        make().start();
        mac.loop.runUntilIdle();
        return *coordinator;
    }
    bool logged(const std::string& message) const {
        return std::any_of(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                           [&](const DiagnosticsEntry& e) { return e.message == message; });
    }
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        TaskbarSettings s = coordinator->store.settings();
        edit(s);
        coordinator->store.setSettings(s);
    }
};

// How a launch goes from the stored guard, the forced safe mode and the Shift key.
TEST_F(Coordinator, LaunchGuardDecidesSafeModeAndWhatTheLaunchShows) {
    struct Case {
        const char* name;
        LaunchGuard stored;
        bool forced, shift;
        LaunchGuard atStart;
        bool safe, suspended;
        const char* warning;  // empty: no safe-mode warning
    };
    const Case cases[] = {
        {"clean", {0, false}, false, false, {0, true}, false, false, ""},
        {"one crash", {0, true}, false, false, {1, true}, false, false, ""},
        {"crash loop", {1, true}, false, false, {2, true}, true, true, "safe mode (crash loop: true)"},
        {"forced", {0, false}, true, false, {0, true}, true, false, "safe mode (crash loop: false)"},
        {"shift", {0, false}, false, true, {0, true}, true, false, "safe mode (crash loop: false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimMac mac;
        DiagnosticsCenter diagnostics{mac.platform()};
        RecordingFactory factory{mac.platform(), diagnostics};
        auto& defaults = mac.defaults.standard();
        StoredDefaults::saveLaunchGuard(c.stored, defaults, diagnostics);
        defaults.set(StoredDefaults::dockRestoreOnQuitKey, platform::PropertyValue(true));
        if (c.shift) {
            platform::Event e;
            e.type = platform::EventType::flagsChanged;
            e.flags = platform::EventFlag::shift;
            mac.events.inject(e);
            mac.loop.runUntilIdle();
        }
        AppCoordinator coordinator(mac.platform(), diagnostics, factory);
        coordinator.store.setSafeModeForced(c.forced);
        if (c.suspended) mac.alerts.answer(1);  // "Not Now"
        coordinator.start();
        mac.loop.runUntilIdle();

        EXPECT_EQ(StoredDefaults::loadLaunchGuard(defaults), c.atStart);
        EXPECT_EQ(coordinator.safeMode(), c.safe);
        EXPECT_EQ(coordinator.barsSuspended(), c.suspended);
        auto warned = std::find_if(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                                   [](const DiagnosticsEntry& e) { return e.message.starts_with("safe mode"); });
        if (*c.warning) {
            ASSERT_NE(warned, diagnostics.log.entries.end());
            EXPECT_EQ(warned->message, c.warning);
            EXPECT_EQ(warned->level, DiagnosticsEntry::Level::warning);
        } else {
            EXPECT_EQ(warned, diagnostics.log.entries.end());
        }
        EXPECT_EQ(factory.calls.count("update check"), c.safe ? 0u : 1u);
        // The Dock and menu bar choices come back only outside safe mode.
        EXPECT_EQ(factory.calls.count("dock reapply"), c.safe ? 0u : 1u);
        EXPECT_EQ(factory.calls.count("menu bar reapply"), c.safe ? 0u : 1u);
        EXPECT_EQ(coordinator.bars().size(), c.suspended ? 0u : 1u);
        EXPECT_EQ(mac.alerts.shown.size(), c.suspended ? 1u : 0u);
        EXPECT_EQ(factory.calls.count("onboarding at theme"), c.suspended ? 0u : 1u);

        mac.loop.advance(AppCoordinator::whatsNewDelay);
        EXPECT_EQ(factory.calls.count("what's new 1.0.0 first run"), c.safe ? 0u : 1u);
        mac.loop.advance(AppCoordinator::stableAfter);
        EXPECT_EQ(StoredDefaults::loadLaunchGuard(defaults), (LaunchGuard{0, false}));
    }
}

TEST_F(Coordinator, GuardStaysInProgressUntilThirtySeconds) {
    storeGuard(0, true);
    launch();
    mac.loop.advance(29.9);
    EXPECT_EQ(guard(), (LaunchGuard{1, true}));
    mac.loop.advance(0.1);
    EXPECT_EQ(guard(), (LaunchGuard{0, false}));
}

TEST_F(Coordinator, SafeModeAlertPutsTheDockBackAndCanShowTheTaskbar) {
    storeGuard(2, true);
    make();
    factory.dock->choice = DockChoice::hidden;
    mac.alerts.answer(0);  // "Show the Taskbar"
    coordinator->start();
    mac.loop.runUntilIdle();

    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Tamsel quit unexpectedly several times");
    EXPECT_EQ(mac.alerts.shown[0].buttons, (std::vector<std::string>{"Show the Taskbar", "Not Now"}));
    auto& log = factory.calls.log;
    auto restored = std::find(log.begin(), log.end(), "dock restore forgetting choice");
    auto settings = std::find(log.begin(), log.end(), "settings advanced");
    ASSERT_NE(restored, log.end());
    EXPECT_LT(restored, settings);
    EXPECT_FALSE(coordinator->barsSuspended());
    EXPECT_TRUE(coordinator->safeMode());
    EXPECT_EQ(coordinator->bars().size(), 1u);
}

TEST(CoordinatorDock, AnswerDecidesWhatLaunchAndStopPutBack) {
    struct Case {
        std::optional<bool> answer;
        bool reapplied;
    };
    for (Case c : {Case{std::nullopt, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.answer ? (*c.answer ? "true" : "false") : "absent");
        sim::SimMac mac;
        DiagnosticsCenter diagnostics{mac.platform()};
        RecordingFactory factory{mac.platform(), diagnostics};
        if (c.answer) mac.defaults.standard().set(StoredDefaults::dockRestoreOnQuitKey, platform::PropertyValue(*c.answer));
        AppCoordinator coordinator(mac.platform(), diagnostics, factory);
        factory.dock->menuBarOriginal = false;
        coordinator.start();
        coordinator.stop();
        EXPECT_EQ(factory.calls.count("dock reapply"), c.reapplied ? 1u : 0u);
        EXPECT_EQ(factory.calls.count("dock restore keeping choice"), c.reapplied ? 1u : 0u);
        EXPECT_EQ(factory.calls.count("menu bar shown"), c.reapplied ? 1u : 0u);
        const bool restored = std::any_of(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                                          [](const DiagnosticsEntry& e) { return e.message == "menu bar restored"; });
        EXPECT_EQ(restored, c.reapplied);
    }
}

TEST_F(Coordinator, StopResetsTheGuardAndLeavesNothingOnTheRunLoop) {
    storeGuard(0, true);
    launch();
    mac.loop.advance(5);
    coordinator->scheduleRebuild();
    coordinator->stop();
    EXPECT_EQ(guard(), (LaunchGuard{0, false}));
    EXPECT_EQ(factory.calls.count("jump lists saved"), 1u);
    EXPECT_EQ(factory.calls.count("full screen stop"), 1u);
    EXPECT_EQ(factory.calls.count("registry stop"), 1u);
    EXPECT_EQ(factory.calls.log.back(), "hotkeys unregister");
    EXPECT_FALSE(factory.permission->polling);

    mac.loop.runUntilIdle();
    EXPECT_EQ(mac.loop.pendingCount(), 0u);
    // A space change after stop reaches nobody.
    mac.workspaceNotifications.post({platform::NotificationName::activeSpaceDidChange, "", {}});
    mac.loop.advance(300);
    EXPECT_EQ(guard(), (LaunchGuard{0, false}));
    EXPECT_EQ(mac.allocator.reliefs, 0);
}

TEST_F(Coordinator, AccessibilityGrantStartsTheRegistryAndRelaunchesOutsideSafeMode) {
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "safe mode" : "normal");
        sim::SimMac mac;
        DiagnosticsCenter diagnostics{mac.platform()};
        RecordingFactory factory{mac.platform(), diagnostics};
        AppCoordinator coordinator(mac.platform(), diagnostics, factory);
        coordinator.store.setSafeModeForced(forced);
        factory.permission->trusted = false;
        coordinator.start();
        mac.loop.runUntilIdle();
        EXPECT_EQ(factory.calls.count("registry start"), 0u);
        factory.onboarding->open("", OnboardingWindowSeam::Step::permission);

        factory.permission->change(true);
        EXPECT_EQ(factory.calls.count("registry start"), 1u);
        mac.loop.advance(1.4);
        EXPECT_TRUE(mac.processes.launches.empty());
        mac.loop.advance(0.1);
        EXPECT_EQ(mac.processes.launches.size(), forced ? 0u : 1u);
        EXPECT_EQ(mac.application.terminateRequests, forced ? 0 : 1);
        // Onboarding ends with the grant only when the program relaunches.
        EXPECT_EQ(mac.defaults.standard().boolValue(AppCoordinator::onboardingCompletedKey).value.value_or(false),
                  !forced);
        coordinator.stop();
    }
}

TEST_F(Coordinator, GrantWithdrawnBeforeTheDelayDoesNotRelaunch) {
    factory.calls.clear();
    make();
    factory.permission->trusted = false;
    coordinator->start();
    factory.permission->change(true);
    factory.permission->trusted = false;  // withdrawn between two polls
    mac.loop.advance(2);
    EXPECT_TRUE(mac.processes.launches.empty());
}

TEST_F(Coordinator, WithdrawnTrustStopsWindowFeaturesAndEndsAKeyboardMove) {
    launch();
    factory.adjuster->adjusting = true;
    ASSERT_TRUE(factory.switcher->isEnabled);
    factory.calls.clear();

    factory.permission->change(false);
    EXPECT_EQ(factory.calls.count("registry stop"), 1u);
    EXPECT_EQ(factory.calls.count("adjuster end committed tap stopped"), 1u);
    EXPECT_FALSE(coordinator->fitter->isEnabled());
    EXPECT_FALSE(factory.titleBarMenu->isEnabled);
    EXPECT_FALSE(factory.extras->on);
    EXPECT_FALSE(factory.switcher->isEnabled);
    EXPECT_FALSE(factory.edgeSnap->isEnabled);
}

// Every switch is derived from safe mode, trust and the settings.
TEST_F(Coordinator, ApplySettingsFollowsSafeModeTrustAndSettings) {
    struct Expect {
        bool fitter, titleBar, extras, follower, quickLook, status, switcher, edgeSnap, meter;
        StartKey key;
        size_t hotkeys;
    };
    struct Case {
        const char* name;
        bool safe, trusted;
        std::function<void(TaskbarSettings&)> edit;
        Expect expect;
    };
    auto all = [](TaskbarSettings& s) {
        s.startKey = StartKey::rightCommand;
        s.showResourceMeter = true;
        s.edge = TaskbarEdge::top;
    };
    const size_t enabled = 22;
    const Case cases[] = {
        {"all on", false, true, all, {true, true, true, true, true, false, true, true, true, StartKey::rightCommand, enabled}},
        {"safe mode", true, true, all, {false, false, false, true, false, false, false, false, false, StartKey::none, 0}},
        {"untrusted", false, false, all, {false, false, false, true, true, false, false, false, true, StartKey::rightCommand, enabled}},
        {"taskbar off", false, true,
         [&](TaskbarSettings& s) {
             all(s);
             s.showTaskbar = false;
         },
         {false, true, false, false, false, true, true, true, true, StartKey::rightCommand, enabled}},
        {"auto-hide", false, true,
         [&](TaskbarSettings& s) {
             all(s);
             s.autoHide = true;
         },
         {false, true, true, true, true, false, true, true, true, StartKey::rightCommand, enabled}},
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
        sim::SimMac mac;
        DiagnosticsCenter diagnostics{mac.platform()};
        RecordingFactory factory{mac.platform(), diagnostics};
        AppCoordinator coordinator(mac.platform(), diagnostics, factory);
        std::set<std::string> everything;
        for (HotkeyAction a : allCases<HotkeyAction>()) everything.insert(std::string(toString(a)));
        coordinator.store.setEnabledHotkeys(everything);
        coordinator.store.setSafeModeForced(c.safe);
        TaskbarSettings s = coordinator.store.settings();
        c.edit(s);
        coordinator.store.setSettings(s);
        factory.permission->trusted = c.trusted;
        coordinator.start();
        mac.loop.runUntilIdle();

        const Expect& e = c.expect;
        EXPECT_EQ(coordinator.fitter->isEnabled(), e.fitter);
        EXPECT_EQ(factory.titleBarMenu->isEnabled, e.titleBar);
        EXPECT_EQ(factory.extras->on, e.extras);
        EXPECT_EQ(factory.follower->on, e.follower);
        EXPECT_EQ(coordinator.quickLookTimer != nullptr, e.quickLook);
        EXPECT_EQ(factory.statusItem->on, e.status);
        EXPECT_EQ(factory.switcher->isEnabled, e.switcher);
        EXPECT_EQ(factory.edgeSnap->isEnabled, e.edgeSnap);
        EXPECT_EQ(factory.meter->on, e.meter);
        EXPECT_EQ(factory.startKey->key, e.key);
        EXPECT_EQ(factory.hotkeys->registered.size(), e.hotkeys);
        ASSERT_TRUE(coordinator.registeredHotkeys().has_value());

        // Applying again changes nothing and restarts nothing.
        factory.calls.clear();
        coordinator.applySettings();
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
    change([](TaskbarSettings& s) { s.windowSwitcherCommandTab = true; });
    EXPECT_TRUE(factory.switcher->replacesCommandTab);
    EXPECT_EQ(factory.calls.count("switcher start"), 0u);
    change([](TaskbarSettings& s) { s.windowSwitcher = false; });
    change([](TaskbarSettings& s) { s.edgeSnap = false; });
    change([](TaskbarSettings& s) { s.startKey = StartKey::rightOption; });
    change([](TaskbarSettings& s) { s.windowMenuOnTitleBar = false; });
    EXPECT_EQ(factory.calls.count("switcher start"), 1u);
    EXPECT_EQ(factory.calls.count("edge snap restart"), 1u);
    EXPECT_EQ(factory.calls.count("start key restart"), 1u);
    EXPECT_EQ(factory.calls.count("title bar menu tap off"), 1u);
}

TEST_F(Coordinator, TurningAutoHideOffFitsVisibleWindowsAfterAFifthOfASecond) {
    make();
    change([](TaskbarSettings& s) { s.autoHide = true; });
    factory.registry->add(1);
    factory.registry->add(1).record.minimized = true;
    factory.registry->add(2).onCurrentSpace = false;
    coordinator->start();
    EXPECT_FALSE(coordinator->fitter->isEnabled());
    factory.calls.clear();
    change([](TaskbarSettings& s) { s.autoHide = false; });
    EXPECT_TRUE(coordinator->fitter->isEnabled());
    EXPECT_EQ(factory.calls.count("fitter reset"), 1u);
    EXPECT_EQ(factory.calls.count("fit 1:1 after 200 ms"), 1u);
    EXPECT_EQ(factory.calls.count("fit 1:2 after 200 ms") + factory.calls.count("fit 2:1 after 200 ms"), 0u);
}

TEST_F(Coordinator, SameShortcutActionsAreNotRegisteredAgain) {
    make();
    coordinator->store.setEnabledHotkeys({"startMenu", "showDesktop"});
    coordinator->start();
    EXPECT_EQ(factory.calls.count("hotkeys register 2"), 1u);
    // An identifier of a newer version names no action: the set of actions is unchanged.
    coordinator->store.setEnabledHotkeys({"startMenu", "showDesktop", "futureAction"});
    EXPECT_EQ(factory.calls.count("hotkeys register 2"), 1u);
    coordinator->store.setEnabledHotkeys({"startMenu"});
    EXPECT_EQ(factory.calls.count("hotkeys register 1"), 1u);
    coordinator->store.setEnabledHotkeys({});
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
    EXPECT_EQ(diagnostics.eventCounts()[std::string(toString(OrrinEvent::themeSelected))], 4);
    EXPECT_TRUE(logged(std::string(toString(OrrinEvent::themeSelected)) + " windows10"));
    change([](TaskbarSettings& s) {
        s.theme = TaskbarTheme::windows10;
        s.showTaskbar = false;
    });
    EXPECT_EQ(coordinator->menuAppearance(), std::nullopt);
}

TEST_F(Coordinator, TaskbarOffClosesPopupsAndPutsTheDockBackThenOnReappliesIt) {
    launch();
    factory.dock->menuBarOriginal = true;
    coordinator->quickSettings();
    coordinator->calendar();
    factory.calls.clear();

    change([](TaskbarSettings& s) { s.showTaskbar = false; });
    EXPECT_TRUE(logged("taskbar off"));
    EXPECT_EQ(factory.calls.count("quick settings closed"), 1u);
    EXPECT_EQ(factory.calls.count("calendar closed"), 1u);
    EXPECT_EQ(factory.calls.count("dock restore keeping choice"), 1u);
    EXPECT_EQ(factory.calls.count("menu bar hidden"), 1u);
    EXPECT_TRUE(logged("menu bar restored"));
    EXPECT_TRUE(coordinator->bars().empty());
    EXPECT_TRUE(factory.statusItem->on);
    EXPECT_EQ(coordinator->quickLookTimer, nullptr);
    EXPECT_FALSE(coordinator->fitter->isEnabled());

    change([](TaskbarSettings& s) { s.showTaskbar = true; });
    EXPECT_TRUE(logged("taskbar on"));
    EXPECT_EQ(factory.calls.count("dock reapply"), 1u);
    EXPECT_EQ(factory.calls.count("menu bar reapply"), 1u);
    EXPECT_EQ(coordinator->bars().size(), 1u);
    EXPECT_FALSE(factory.statusItem->on);
}

TEST_F(Coordinator, SettingsChangesReachTheServicesTheyConcern) {
    launch();
    struct Case {
        const char* name;
        std::function<void(TaskbarSettings&)> edit;
        const char* call;  // empty: none of the calls below
    };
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
        for (const char* call : watched)
            EXPECT_EQ(factory.calls.count(call), std::string(call) == c.call ? 1u : 0u) << call;
        EXPECT_EQ(factory.calls.count("buttons " + coordinator->bars().begin()->first), 1u);
    }
}

TEST_F(Coordinator, PinChangesRefreshTheButtonsOnceAfterTheDebounce) {
    launch();
    factory.calls.clear();
    coordinator->store.pin({"com.example.a", "/Applications/A.app", "A"});
    coordinator->store.pin({"com.example.b", "/Applications/B.app", "B"});
    EXPECT_TRUE(factory.calls.log.empty());
    mac.loop.advance(AppCoordinator::rebuildDelay);
    EXPECT_EQ(factory.calls.log.size(), 1u);
}

// With nothing but the stand-ins the program starts, runs and stops; each stand-in says once
// that it is not there and claims nothing.
TEST(InertServices, SayOnceThatTheyAreNotAvailable) {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator(mac.platform(), diagnostics, factory);
    coordinator.start();
    for (int i = 0; i < 3; ++i) coordinator.applySettings();
    coordinator.store.setSettings([&] {
        TaskbarSettings s = coordinator.store.settings();
        s.showTaskbar = false;
        return s;
    }());
    mac.loop.advance(60);
    coordinator.stop();

    std::map<std::string, int> notices;
    for (const auto& e : diagnostics.log.entries)
        if (e.message.ends_with(" not available")) ++notices[e.message];
    EXPECT_FALSE(notices.empty());
    for (const auto& [message, count] : notices) EXPECT_EQ(count, 1) << message;
    EXPECT_TRUE(notices.contains("window switcher not available"));
    EXPECT_TRUE(notices.contains("taskbar bars not available"));
    EXPECT_FALSE(coordinator.statusItem->isVisible());
    EXPECT_FALSE(coordinator.resourceMeter->isActive());
    EXPECT_FALSE(coordinator.windows->isRunning());
    EXPECT_TRUE(coordinator.bars().empty());
}

}  // namespace
}  // namespace tamsel::test

namespace tamsel::test {
namespace {

// The real permission poll and window registry on the simulated Mac.
TEST(CoordinatorOnTheSimulatedMac, GrantSeenByThePollStartsTheRegistryAndRelaunches) {
    sim::SimMac mac;
    mac.accessibility.setTrusted(false);
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator(mac.platform(), diagnostics, factory);
    coordinator.start();
    mac.loop.runUntilIdle();
    EXPECT_FALSE(coordinator.windows->isRunning());

    mac.accessibility.setTrusted(true);
    mac.loop.advance(2.0);
    EXPECT_TRUE(coordinator.permission->isTrusted());
    EXPECT_TRUE(coordinator.windows->isRunning());
    EXPECT_TRUE(mac.processes.launches.empty());
    mac.loop.advance(1.5);
    ASSERT_EQ(mac.processes.launches.size(), 1u);
    EXPECT_EQ(mac.processes.launches[0].executable, "/bin/sh");

    coordinator.stop();
    EXPECT_FALSE(coordinator.windows->isRunning());
    mac.loop.runUntilIdle();
    EXPECT_EQ(mac.loop.pendingCount(), 0u);
}

}  // namespace
}  // namespace tamsel::test
