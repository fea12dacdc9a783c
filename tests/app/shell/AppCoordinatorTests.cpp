#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/start/SearchModel.h"
#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

// How a launch goes from the stored guard, the forced safe mode and the Shift key.
TEST_F(Coordinator, LaunchGuardDecidesSafeModeAndWhatTheLaunchShows) {
    // One launch: what is stored, how it is started, and what has to follow. The guard's first
    // value counts launches that did not end cleanly; the second is set while a launch is not yet
    // known to be good.
    struct Case {
        const char* name;
        LaunchGuard stored;
        bool forced, shift;
        LaunchGuard atStart;
        bool safe, suspended;
        const char* warning;  // empty: no safe-mode warning
    };
    // A stored flag that is still set raises the count: {0, true} becomes {1, true} and launches
    // normally, while {1, true} becomes {2, true} and enters safe mode as a crash loop. Forced
    // safe mode and Shift leave the count at 0 and the bars showing; only the loop suspends them.
    const Case cases[] = {
        {"clean", {0, false}, false, false, {0, true}, false, false, ""},
        {"one crash", {0, true}, false, false, {1, true}, false, false, ""},
        {"crash loop", {1, true}, false, false, {2, true}, true, true, "safe mode (crash loop: true)"},
        {"forced", {0, false}, true, false, {0, true}, true, false, "safe mode (crash loop: false)"},
        {"shift", {0, false}, false, true, {0, true}, true, false, "safe mode (crash loop: false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a Mac of its own, so stored values, log entries and pending timers do not
        // carry over.
        sim::SimMac mac;
        mac.record();
        DiagnosticsCenter diagnostics{mac.platform()};
        RecordingFactory factory{mac.platform(), diagnostics};
        auto& defaults = mac.defaults.standard();
        StoredDefaults::saveLaunchGuard(c.stored, defaults, diagnostics);
        // With no stored answer the Dock choice would not be reapplied even in a normal launch,
        // and the counts below could not tell safe mode apart.
        defaults.set(StoredDefaults::dockRestoreOnQuitKey, platform::PropertyValue(true));
        // Shift has to be down before the launch looks at it, so the event is injected and
        // delivered before the coordinator exists.
        if (c.shift) {
            platform::Event e;
            e.type = platform::EventType::flagsChanged;
            e.flags = platform::EventFlag::shift;
            mac.events.inject(e);
            mac.loop.runUntilIdle();
        }
        AppCoordinator coordinator(mac.platform(), diagnostics, factory);
        // Has to precede start(), which decides on safe mode.
        coordinator.store().setSafeModeForced(c.forced);
        // Queued ahead, since the alert comes up during the launch. This answer keeps the bars
        // suspended; the next test gives the other one.
        if (c.suspended) mac.alerts.answer(1);  // "Not Now"
        coordinator.start();
        mac.loop.runUntilIdle();

        EXPECT_EQ(StoredDefaults::loadLaunchGuard(defaults), c.atStart);
        EXPECT_EQ(coordinator.safeMode(), c.safe);
        EXPECT_EQ(coordinator.barsSuspended(), c.suspended);
        auto warned = std::find_if(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                                   [](const DiagnosticsEntry& e) { return e.message.starts_with("safe mode"); });
        // An empty string's first character is the terminator, so this is false for the cases that
        // expect no warning.
        if (*c.warning) {
            ASSERT_NE(warned, diagnostics.log.entries.end());
            EXPECT_EQ(warned->message, c.warning);
            EXPECT_EQ(warned->level, DiagnosticsEntry::Level::warning);
        } else {
            EXPECT_EQ(warned, diagnostics.log.entries.end());
        }
        // Safe mode holds back the update check as well, whatever brought it on.
        EXPECT_EQ(factory.calls.count("update check"), c.safe ? 0u : 1u);
        // The Dock and menu bar choices come back only outside safe mode.
        EXPECT_EQ(factory.calls.count("dock reapply"), c.safe ? 0u : 1u);
        EXPECT_EQ(factory.calls.count("menu bar reapply"), c.safe ? 0u : 1u);
        // One bar for the single simulated display, or none while the bars are suspended.
        EXPECT_EQ(coordinator.bars().byDisplay().size(), c.suspended ? 0u : 1u);
        EXPECT_EQ(mac.alerts.shown.size(), c.suspended ? 1u : 0u);
        EXPECT_EQ(factory.calls.count("onboarding at theme"), c.suspended ? 0u : 1u);

        // The news is due only after its delay, so it is counted here and not with the calls
        // above.
        mac.loop.advance(LaunchSequence::whatsNewDelay);
        EXPECT_EQ(factory.calls.count("what's new 1.0.0 first run"), c.safe ? 0u : 1u);
        mac.loop.advance(LaunchSequence::stableAfter);
        // Once the launch has lasted long enough the guard is cleared in every case, even from {2,
        // true}, so the next launch starts counting from zero.
        EXPECT_EQ(StoredDefaults::loadLaunchGuard(defaults), (LaunchGuard{0, false}));
    }
}

TEST_F(Coordinator, SafeModeAlertPutsTheDockBackAndCanShowTheTaskbar) {
    // The stored count is already past the threshold, so this launch enters safe mode and shows
    // the alert.
    storeGuard(2, true);
    make();
    // Gives the launch a Dock choice to undo and forget.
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
    // Both iterators point into one log, so comparing them compares the order of the calls: the
    // Dock is put back before the settings open.
    EXPECT_LT(restored, settings);
    EXPECT_FALSE(coordinator->barsSuspended());
    // Showing the taskbar lifts only the suspension; the session stays in safe mode.
    EXPECT_TRUE(coordinator->safeMode());
    EXPECT_EQ(coordinator->bars().byDisplay().size(), 1u);
}

// An absent answer counts as a refusal: only a stored true makes launch reapply the Dock choice
// and stop put back the Dock and the menu bar.
TEST(CoordinatorDock, AnswerDecidesWhatLaunchAndStopPutBack) {
    struct Case {
        std::optional<bool> answer;
        bool reapplied;
    };
    for (Case c : {Case{std::nullopt, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.answer ? (*c.answer ? "true" : "false") : "absent");
        sim::SimMac mac;
        mac.record();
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
    // Leaves a rebuild pending on purpose, so that stop has work on the run loop to cancel.
    coordinator->scheduleRebuild();
    coordinator->stop();
    EXPECT_EQ(guard(), (LaunchGuard{0, false}));
    EXPECT_EQ(factory.calls.count("jump lists saved"), 1u);
    EXPECT_EQ(factory.calls.count("full screen stop"), 1u);
    EXPECT_EQ(factory.calls.count("registry stop"), 1u);
    // The hotkeys have to go last, after the other services have stopped.
    EXPECT_EQ(factory.calls.log.back(), "hotkeys unregister");
    EXPECT_FALSE(factory.permission->polling);

    mac.loop.runUntilIdle();
    // Anything still pending here would later call into a coordinator that has stopped.
    EXPECT_EQ(mac.loop.pendingCount(), 0u);
    // A space change after stop reaches nobody.
    mac.workspaceNotifications.post({platform::NotificationName::activeSpaceDidChange, "", {}});
    // Five simulated minutes would bring out a timer that outlived the stop.
    mac.loop.advance(300);
    EXPECT_EQ(guard(), (LaunchGuard{0, false}));
    EXPECT_EQ(mac.allocator.reliefs, 0);
}

TEST_F(Coordinator, AccessibilityGrantStartsTheRegistryAndRelaunchesOutsideSafeMode) {
    // The same grant is given in both modes: the registry starts in each, but only the normal one
    // relaunches.
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "safe mode" : "normal");
        sim::SimMac mac;
        mac.record();
        DiagnosticsCenter diagnostics{mac.platform()};
        RecordingFactory factory{mac.platform(), diagnostics};
        AppCoordinator coordinator(mac.platform(), diagnostics, factory);
        coordinator.store().setSafeModeForced(forced);
        // Set before start(), or the registry would start with the launch and the grant would have
        // nothing to do.
        factory.permission->trusted = false;
        coordinator.start();
        mac.loop.runUntilIdle();
        EXPECT_EQ(factory.calls.count("registry start"), 0u);
        factory.onboarding->open("", OnboardingWindowSeam::Step::permission, &coordinator);

        factory.permission->change(true);
        EXPECT_EQ(factory.calls.count("registry start"), 1u);
        // The relaunch comes 1.5 seconds after the grant: nothing at 1.4, and the launch and the
        // terminate request once another 0.1 has passed.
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

TEST_F(Coordinator, WithdrawnTrustStopsWindowFeaturesAndEndsAKeyboardMove) {
    launch();
    // Puts a keyboard move in progress, so that losing the permission has one to end.
    factory.adjuster->adjusting = true;
    ASSERT_TRUE(factory.switcher->isEnabled);
    // Drops the launch's own calls, so the counts below belong to the withdrawal alone.
    factory.calls.clear();

    factory.permission->change(false);
    EXPECT_EQ(factory.calls.count("registry stop"), 1u);
    EXPECT_EQ(factory.calls.count("adjuster end committed tap stopped"), 1u);
    EXPECT_FALSE(coordinator->services().fitter().isEnabled());
    EXPECT_FALSE(factory.titleBarMenu->isEnabled);
    EXPECT_FALSE(factory.extras->on);
    EXPECT_FALSE(factory.switcher->isEnabled);
    EXPECT_FALSE(factory.edgeSnap->isEnabled);
}

TEST_F(Coordinator, PinChangesRefreshTheButtonsOnceAfterTheDebounce) {
    launch();
    factory.calls.clear();
    coordinator->store().pin({"com.example.a", "/Applications/A.app", "A"});
    coordinator->store().pin({"com.example.b", "/Applications/B.app", "B"});
    // Nothing may happen at once; the refresh waits for its delay, which is what lets the second
    // pin join the first.
    EXPECT_TRUE(factory.calls.log.empty());
    mac.loop.advance(ButtonRefresh::rebuildDelay);
    // Two pins within the delay give one call, not two.
    EXPECT_EQ(factory.calls.log.size(), 1u);
}

TEST(InertServices, SayOnceThatTheyAreNotAvailable) {
    sim::SimMac mac;
    mac.record();
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator(mac.platform(), diagnostics, factory);
    coordinator.start();
    // Applied repeatedly so that a service which reported itself on every use would be caught.
    for (int i = 0; i < 3; ++i) coordinator.settingsApplier().applySettings();
    // Settings are replaced as a whole, so the lambda copies the current ones and changes a single
    // field.
    coordinator.store().setSettings([&] {
        TaskbarSettings s = coordinator.store().settings();
        s.showTaskbar = false;
        return s;
    }());
    mac.loop.advance(60);
    coordinator.stop();

    // Counts each notice by its full text; the check after it also refuses an empty map, which
    // would otherwise pass the loop untested.
    std::map<std::string, int> notices;
    for (const auto& e : diagnostics.log.entries)
        if (e.message.ends_with(" not available")) ++notices[e.message];
    EXPECT_FALSE(notices.empty());
    for (const auto& [message, count] : notices) EXPECT_EQ(count, 1) << message;
    EXPECT_TRUE(notices.contains("window switcher not available"));
    EXPECT_TRUE(notices.contains("taskbar bars not available"));
    EXPECT_TRUE(coordinator.services().statusItem().isVisible()) << "it stands in for the taskbar that is off";
    EXPECT_FALSE(coordinator.services().resourceMeter().isActive());
    EXPECT_FALSE(coordinator.services().windows().isRunning());
    EXPECT_TRUE(coordinator.bars().byDisplay().empty());
}

TEST(CoordinatorOnTheSimulatedMac, GrantSeenByThePollStartsTheRegistryAndRelaunches) {
    sim::SimMac mac;
    mac.record();
    // Withdrawn before the coordinator is made, so the launch begins without the permission and
    // has to wait for it.
    mac.accessibility.setTrusted(false);
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator(mac.platform(), diagnostics, factory);
    coordinator.start();
    mac.loop.runUntilIdle();
    EXPECT_FALSE(coordinator.services().windows().isRunning());

    mac.accessibility.setTrusted(true);
    // Long enough for the poll to notice the grant, yet too short for the relaunch that follows
    // 1.5 seconds later; the second advance covers that delay wherever in these two seconds the
    // poll fell.
    mac.loop.advance(2.0);
    EXPECT_TRUE(coordinator.services().permission().isTrusted());
    EXPECT_TRUE(coordinator.services().windows().isRunning());
    EXPECT_TRUE(mac.processes.launches.empty());
    mac.loop.advance(1.5);
    ASSERT_EQ(mac.processes.launches.size(), 1u);
    EXPECT_EQ(mac.processes.launches[0].executable, "/bin/sh");

    coordinator.stop();
    EXPECT_FALSE(coordinator.services().windows().isRunning());
    mac.loop.runUntilIdle();
    EXPECT_EQ(mac.loop.pendingCount(), 0u);
}

// The search model the coordinator owns ranks the catalogue the coordinator scanned, and its
// hooks put the search and the Start menu away before they act.
TEST_F(Coordinator, SearchRowsOpenThroughTheCoordinatorAfterTheSearchAndStartMenuHide) {
    sim::Scenario scenario;
    // Carries the present displays into the scenario, so that loading it does not leave the
    // desktop without them.
    scenario.displays = mac.desktop.displays();
    sim::InstalledApp notesApp;
    notesApp.bundleID = "com.example.Notes";
    notesApp.name = "Notes";
    notesApp.path = "/Applications/Notes.app";
    scenario.installed = {notesApp};
    // Loaded before launch(), so that the catalogue's scan can find the app.
    mac.load(scenario);
    auto& c = launch();
    settle(mac);  // the catalogue's scan
    // An unchecked cast: it holds only while the factory supplies a real SearchModel.
    auto& model = static_cast<SearchModel&>(c.services().searchModel());
    model.setQuery("notes");
    ASSERT_FALSE(model.results().empty());
    // A copy, so the row stays valid however the model's results change later.
    const SearchResult notes = model.results().front();
    ASSERT_EQ(notes.target, "com.example.Notes");
    // A search never shown is not made to be hidden.
    model.onClose();
    EXPECT_EQ(factory.search, nullptr);

    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> calls;
    } cases[] = {
        {"application row", [&] { model.open(notes); },
         {"search hidden", "start menu hidden", "launch com.example.Notes"}},
        {"close", [&] { model.onClose(); }, {"search hidden", "start menu hidden"}},
        {"settings", [&] { model.onOpenSettings(); }, {"search hidden", "start menu hidden", "settings startMenu"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // These two calls make the popups exist; until then factory.search is null and its flag
        // could not be set.
        c.popups().startMenu();
        c.popups().search();
        factory.startMenu->visible = factory.search->visible = true;
        // Cleared after the popups are made, because the whole log is compared: any extra call or
        // different order fails.
        factory.calls.clear();
        k.act();
        EXPECT_EQ(factory.calls.log, k.calls);
    }
    // Hooks that find the popups already hidden only act.
    factory.calls.clear();
    // The last case left both popups hidden, so the launch stands alone in the log.
    model.onLaunchApp("/Applications/Notes.app", std::string("/Applications/Notes.app"));
    EXPECT_EQ(factory.calls.log, (std::vector<std::string>{"launch /Applications/Notes.app"}));
}

// The Start menu's requests: launching, revealing and opening the settings put the menu away
// first; pinning leaves it open.
TEST_F(Coordinator, StartMenuRequestsHideTheMenuBeforeTheyActExceptPinning) {
    auto& c = launch();
    StartMenuModelSeam& model = c.popups().startMenu().model();
    const AppEntry notes{"/Applications/Notes.app", "com.example.Notes", "Notes", "Notes"};
    const struct {
        const char* name;
        std::function<void()> act;
        // Holds the exact calls expected; nullopt means that the log is not compared for that
        // case.
        std::optional<std::vector<std::string>> calls;
        bool stillOpen;
    } cases[] = {
        {"launch", [&] { model.onLaunch(notes); }, std::vector<std::string>{"start menu hidden", "launch com.example.Notes"},
         false},
        {"close", [&] { model.onClose(); }, std::vector<std::string>{"start menu hidden"}, false},
        {"settings", [&] { model.onOpenSettings(); }, std::vector<std::string>{"start menu hidden", "settings general"},
         false},
        {"pin", [&] { model.onPinToTaskbar(notes); }, std::nullopt, true},
        {"reveal", [&] { model.onRevealInFinder(notes); }, std::vector<std::string>{"start menu hidden"}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Set again each round, because the case before may have hidden the menu.
        factory.startMenu->visible = true;
        factory.calls.clear();
        k.act();
        if (k.calls) {
            EXPECT_EQ(factory.calls.log, *k.calls);
        }
        EXPECT_EQ(factory.startMenu->visible, k.stillOpen);
    }
    // Pinning is checked by its effect on the store, since its calls were not compared.
    EXPECT_TRUE(c.store().isPinned(std::string_view("com.example.Notes")));
}

// The desktop toggle and the Task Manager command of the taskbar and status menus.
TEST_F(Coordinator, ShowDesktopTogglesAndTaskManagerOpensOverClosedPopups) {
    ASSERT_TRUE(mac.desktop.addRunning(app(501, "Mail"), {window("Inbox", {100, 80, 800, 600})}));
    auto& c = launch();
    c.toggleShowDesktop();
    mac.loop.runUntilIdle();
    EXPECT_TRUE(c.services().showDesktop().isShowingDesktop());
    // The toggle hides the running app itself, and the second toggle has to bring it back.
    EXPECT_TRUE(mac.desktop.app(501)->hidden);
    c.toggleShowDesktop();
    mac.loop.runUntilIdle();
    EXPECT_FALSE(c.services().showDesktop().isShowingDesktop());
    EXPECT_FALSE(mac.desktop.app(501)->hidden);

    factory.startMenu->visible = true;
    factory.calls.clear();
    c.openTaskManager();
    EXPECT_FALSE(c.isAnyPopupVisible());
    ASSERT_FALSE(factory.calls.log.empty());
    EXPECT_EQ(factory.calls.log.back(), "task manager shown") << "no page named: the window keeps its own";
    EXPECT_EQ(factory.calls.count("start menu hidden"), 1u);
}

// The diagnostics export writes the report with the shell's state at the moment of the save.
TEST_F(Coordinator, ExportDiagnosticsWritesTheStatusOfNowWhereTheUserChose) {
    ASSERT_TRUE(mac.desktop.addRunning(app(501, "Mail"), {window("Inbox", {100, 80, 800, 600})}));
    auto& c = launch();
    // The chosen folder has to exist in the simulated file system before the report is written
    // there.
    mac.files.createDirectory("/Users/tester/Desktop");
    mac.panels.answerSave("/Users/tester/Desktop/report.txt");
    c.exportDiagnostics();
    ASSERT_EQ(mac.panels.saveShown.size(), 1u);
    EXPECT_EQ(mac.panels.saveShown[0].suggestedName, "Tamsel-diagnostics.txt");
    const auto report = mac.files.read("/Users/tester/Desktop/report.txt");
    ASSERT_TRUE(report);
    EXPECT_NE(report->find("safe mode: false"), std::string::npos);
    // One display with one bar: the figures come from the running shell, not from fixed text.
    EXPECT_NE(report->find("displays: 1, bars: 1, taskbar: on"), std::string::npos);

    // Cancelled: nothing is written.
    mac.panels.answerSave(std::nullopt);
    c.exportDiagnostics();
    EXPECT_EQ(mac.panels.saveShown.size(), 2u);
}

}  // namespace
}  // namespace tamsel::test
