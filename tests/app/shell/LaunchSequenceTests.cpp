/*
 * Drives a launch sequence over a simulated Mac and recording services. A test stores a launch
 * guard, calls begin() and sometimes finish(), then advances the simulated main loop, so delayed
 * work runs without real waiting. Results are read back from the stored guard, the alerts shown,
 * the factory's call log and the processes launched. The guard is the state carried from one run
 * to the next: an unfinished run leaves it in progress, and the next begin() counts that as a
 * failure.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/shell/LaunchSequence.h"
#include "app/shell/ShellServices.h"
#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

// The launch sequence on its own, over the recording stand-ins.
struct Launch : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the Mac outlives all that hold
    // its platform, and the sequence goes before the services and windows it was given.
    sim::SimMac mac;
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    ShellServices services{mac.platform(), diagnostics, factory};
    ShellWindows windows{mac.platform(), services.settingsWindow(), services.onboardingWindow()};
    LaunchSequence launch{mac.platform(),
                          diagnostics,
                          {services.store(), services.permission(), services.dock(), services.updates(),
                           services.whatsNew()},
                          windows};

    platform::UserDefaults& defaults() { return mac.defaults.standard(); }
    LaunchGuard guard() { return StoredDefaults::loadLaunchGuard(defaults()); }
    // Writes what an earlier run would have left behind. To affect a launch it has to come before
    // begin().
    void storeGuard(int failures, bool inProgress) {
        StoredDefaults::saveLaunchGuard({failures, inProgress}, defaults(), diagnostics);
    }
};

TEST_F(Launch, TheGuardStaysInProgressUntilTheLaunchIsStable) {
    storeGuard(0, true);
    launch.begin();
    // The stored {0, true} is a run that never finished, so begin() counts it and the guard reads
    // {1, true}. Stopping 0.1 s short of the delay and then crossing it pins the moment the count
    // returns to 0.
    mac.loop.advance(LaunchSequence::stableAfter - 0.1);
    EXPECT_EQ(guard(), (LaunchGuard{1, true}));
    mac.loop.advance(0.1);
    EXPECT_EQ(guard(), (LaunchGuard{0, false}));
}

// A crash loop shows the alert and nothing else; a clean first run shows the welcome window
// and, 4 s later, What's New.
TEST_F(Launch, FinishShowsTheAlertOrTheFirstRunAndWhatsNew) {
    struct Case {
        const char* name;
        LaunchGuard stored;
        bool forced, onboarded;
        size_t alerts;
        const char* window;  // empty: none
        const char* whatsNew;
    };
    // The crash loop starts with one failure already stored and another run unfinished, which is
    // enough for the alert. Forced safe mode has a clean guard: it shows no alert and still
    // welcomes the user, but holds back What's New.
    const Case cases[] = {
        {"crash loop", {1, true}, false, false, 1, "", ""},
        {"first run", {0, false}, false, false, 0, "onboarding at theme", "what's new 1.0.0 first run"},
        {"onboarded", {0, false}, false, true, 0, "", "what's new 1.0.0 completed"},
        {"forced safe mode", {0, false}, true, false, 0, "onboarding at theme", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These locals hide the fixture's members, so each case starts with its own defaults, call
        // log and clock, and nothing stored by one case reaches the next.
        sim::SimMac mac;
        mac.record();
        DiagnosticsCenter diagnostics{mac.platform()};
        RecordingFactory factory{mac.platform(), diagnostics};
        ShellServices services{mac.platform(), diagnostics, factory};
        ShellWindows windows{mac.platform(), services.settingsWindow(), services.onboardingWindow()};
        LaunchSequence launch{mac.platform(), diagnostics,
                              {services.store(), services.permission(), services.dock(), services.updates(),
                               services.whatsNew()},
                              windows};
        StoredDefaults::saveLaunchGuard(c.stored, mac.defaults.standard(), diagnostics);
        services.store().setSafeModeForced(c.forced);
        if (c.onboarded) mac.defaults.standard().set(ShellWindows::onboardingCompletedKey, platform::PropertyValue(true));
        int shown = 0;
        launch.onShowTaskbar = [&] { ++shown; };
        // The answer is queued before finish() can ask. Button 0 runs onShowTaskbar, which is why
        // the shown count must equal the alert count.
        if (c.alerts) mac.alerts.answer(0);  // "Show the Taskbar"

        launch.begin();
        launch.finish();
        mac.loop.advance(LaunchSequence::whatsNewDelay);
        EXPECT_EQ(mac.alerts.shown.size(), c.alerts);
        EXPECT_EQ(shown, static_cast<int>(c.alerts));
        EXPECT_EQ(factory.calls.count("onboarding at theme"), *c.window ? 1u : 0u);
        // Counting by prefix also catches a What's New recorded with the wrong ending; the exact
        // count below then pins the ending.
        const auto whatsNew = std::count_if(factory.calls.log.begin(), factory.calls.log.end(),
                                            [](const std::string& l) { return l.starts_with("what's new"); });
        EXPECT_EQ(whatsNew, *c.whatsNew ? 1 : 0);
        if (*c.whatsNew) {
            EXPECT_EQ(factory.calls.count(c.whatsNew), 1u);
        }
    }
}

TEST_F(Launch, TheAlertAsksOnceAndNotNowLeavesTheTaskbarOff) {
    storeGuard(1, true);
    int shown = 0;
    launch.onShowTaskbar = [&] { ++shown; };
    launch.begin();
    // Answer 1 leaves the taskbar off, so the second call may ask again; answer 0 brings it back,
    // and the third call shows nothing. Three calls therefore make two alerts.
    mac.alerts.answer(1);  // "Not Now"
    launch.showSafeModeAlert();
    EXPECT_EQ(shown, 0);
    mac.alerts.answer(0);
    launch.showSafeModeAlert();
    EXPECT_EQ(shown, 1);
    launch.showSafeModeAlert();  // the taskbar is back: nothing more to ask
    EXPECT_EQ(mac.alerts.shown.size(), 2u);
}

TEST_F(Launch, AGrantWithdrawnBeforeTheDelayDoesNotRelaunch) {
    launch.begin();
    launch.relaunchAfterAccessibilityGrant();
    // Trust is read again when the delay ends, not only when the relaunch is requested, so
    // changing it here is enough to stop the launch.
    factory.permission->trusted = false;  // withdrawn between two polls
    mac.loop.advance(LaunchSequence::relaunchDelay);
    EXPECT_TRUE(mac.processes.launches.empty());

    // A dropped relaunch must not block a later one: the second request, with trust kept, launches
    // exactly once.
    factory.permission->trusted = true;
    launch.relaunchAfterAccessibilityGrant();
    mac.loop.advance(LaunchSequence::relaunchDelay);
    EXPECT_EQ(mac.processes.launches.size(), 1u);
}

// Quitting within 30 s still stores a clean exit, and nothing of the launch runs afterwards.
TEST_F(Launch, EndStoresACleanExitAndCancelsWhatWaits) {
    storeGuard(0, true);
    launch.begin();
    launch.finish();
    launch.relaunchAfterAccessibilityGrant();
    launch.end();
    EXPECT_EQ(guard(), (LaunchGuard{0, false}));
    // A marker written after end(). A stable mark still waiting would replace it with {0, false},
    // which could not be told from the clean exit stored just before.
    storeGuard(3, true);
    mac.loop.advance(LaunchSequence::stableAfter);
    EXPECT_EQ(guard(), (LaunchGuard{3, true})) << "the stable mark was cancelled";
    EXPECT_TRUE(mac.processes.launches.empty());
    EXPECT_EQ(factory.calls.count("what's new 1.0.0 first run"), 0u);
}

}  // namespace
}  // namespace tamsel::test
