/*
 * Exercises the accessibility and screen recording permissions on a simulated Mac, where a test
 * moves time forward by advancing the loop. The accessibility tests flip the trust setting and
 * watch the published value, the callback, the log and the event counts. The screen capture tests
 * set the system's answer and the alert button in advance, then count system requests, content
 * probes and the resulting actions. The objects under test write to the fixture's diagnostics,
 * which the tests read back.
 */
#include <gtest/gtest.h>

#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/PrivacySettings.h"
#include "app/tracking/ScreenCaptureAccess.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

struct Permissions : ::testing::Test {
    sim::SimMac mac;
    test::Recorded recorded{mac};
    // Built from the simulated Mac's platform, so it has to stay below that member.
    DiagnosticsCenter diagnostics{mac.platform()};

    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& entry : diagnostics.log.entries) result.push_back(entry.message);
        return result;
    }
    // Joins the URLs of all requests in order; a request without URLs adds nothing.
    std::vector<std::string> openedURLs() const {
        std::vector<std::string> urls;
        for (const auto& request : mac.workspace.requests()) urls.insert(urls.end(), request.urls.begin(), request.urls.end());
        return urls;
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(Permissions, AccessibilityRefreshPublishesLogsCountsAndReportsAChange) {
    AccessibilityPermission permission(mac.platform(), diagnostics);
    ASSERT_TRUE(permission.isTrusted.get());
    Strings seen;
    auto published = permission.isTrusted.changed.connect([&](const bool& trusted) {
        // The log size at the moment of the call reveals the order of steps: the value is
        // published before anything is logged, and onChange runs after both entries are written.
        seen.push_back(std::string("published ") + (trusted ? "true" : "false") + " after " +
                       std::to_string(diagnostics.log.entries.size()) + " entries");
    });
    permission.onChange = [&](bool trusted) {
        seen.push_back(std::string("onChange ") + (trusted ? "true" : "false") + " after " +
                       std::to_string(diagnostics.log.entries.size()) + " entries");
    };

    permission.refresh();  // unchanged: nothing at all
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(diagnostics.log.entries.empty());
    EXPECT_TRUE(diagnostics.eventCounts().empty());

    mac.accessibility.setTrusted(false);
    permission.refresh();
    mac.accessibility.setTrusted(true);
    permission.refresh();
    // The trust has not changed since the previous refresh, so this call must add nothing to the
    // lists checked below.
    permission.refresh();

    // Each change writes two entries, so the sizes run 0 and 2 for the withdrawal, then 2 and 4
    // for the grant.
    EXPECT_EQ(seen, (Strings{"published false after 0 entries", "onChange false after 2 entries",
                             "published true after 2 entries", "onChange true after 4 entries"}));
    EXPECT_EQ(messages(), (Strings{"accessibility permission revoked", "orrin_permission_denied accessibility",
                                   "accessibility permission granted", "orrin_permission_granted accessibility"}));
    EXPECT_EQ(diagnostics.log.entries[0].level, DiagnosticsEntry::Level::info);
    // Only the named events are counted; the plain messages about the permission are not.
    EXPECT_EQ(diagnostics.eventCounts(),
              (std::map<std::string, int64_t>{{"orrin_permission_denied", 1}, {"orrin_permission_granted", 1}}));
}

TEST_F(Permissions, AccessibilityPollEveryTwoSecondsMissesAWithdrawalUndoneInBetween) {
    mac.accessibility.setTrusted(false);
    AccessibilityPermission permission(mac.platform(), diagnostics);
    EXPECT_FALSE(permission.isTrusted.get());
    std::vector<bool> changes;
    permission.onChange = [&](bool trusted) { changes.push_back(trusted); };
    permission.startPolling();
    // Holds on to the first timer so that it can be examined after the second start. That start
    // must invalidate it, otherwise two timers would poll side by side.
    const auto firstTimer = permission.timer;
    permission.startPolling();
    EXPECT_FALSE(firstTimer->isValid());

    mac.loop.advance(1.0);
    mac.accessibility.setTrusted(true);
    // 1.999 s after polling started, just short of the first tick; the next 0.001 s reaches it.
    mac.loop.advance(0.999);
    EXPECT_TRUE(changes.empty());
    mac.loop.advance(0.001);
    EXPECT_EQ(changes, std::vector<bool>{true});

    // Withdrawn and granted again between two ticks.
    mac.loop.advance(0.5);
    // The clock stands at 2.5 s. Trust returns at 3.5 s, before the tick at 4 s, so that tick
    // finds the same value as the one at 2 s and reports nothing.
    mac.accessibility.setTrusted(false);
    mac.loop.advance(1.0);
    mac.accessibility.setTrusted(true);
    mac.loop.advance(10);
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(Permissions, SystemSettingsLinksOpenThePrivacyLists) {
    openAccessibilitySettings(mac.workspace);
    openScreenRecordingSettings(mac.workspace);
    EXPECT_EQ(openedURLs(), (Strings{"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
                                     "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"}));
}

TEST_F(Permissions, ScreenCaptureRequestAsksTheSystemOnceThenProbesAndExplains) {
    ScreenCaptureAccess access(mac.platform(), diagnostics);
    // The system grants the request itself, so neither a probe nor an alert follows.
    mac.screenCapture.setGrantsOnRequest(true);
    access.requestScreenCaptureAccess();
    mac.loop.advance(1);
    EXPECT_EQ(mac.screenCapture.requests(), 1);
    EXPECT_EQ(mac.screenCapture.contentCalls(), 0);
    EXPECT_TRUE(mac.alerts.shown.empty());
    // The stored flag records that the system has been asked, and the second request below does
    // not ask again.
    EXPECT_EQ(mac.defaults.standard().boolValue("screenCapture.requested").value, true);

    // Taken away again: a second request goes straight to the probe and the alert.
    mac.screenCapture.setAllowed(false);
    // The answer is an index into the alert's buttons and is set before the alert appears.
    mac.alerts.answer(2);  // Cancel
    access.requestScreenCaptureAccess();
    EXPECT_EQ(mac.screenCapture.contentCalls(), 0);  // the check runs on a later turn
    mac.loop.advance(1);
    EXPECT_EQ(mac.screenCapture.requests(), 1);
    EXPECT_EQ(mac.screenCapture.contentCalls(), 1);
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    const auto& alert = mac.alerts.shown[0];
    EXPECT_EQ(alert.messageText, "Allow screen recording for window previews");
    EXPECT_EQ(alert.buttons, (Strings{"Open System Settings", "Reopen Tamsel", "Cancel"}));
    EXPECT_EQ(mac.application.activationsIgnoringOtherApps, 1);
    // Cancel leaves everything alone: no settings page is opened and no process is launched.
    EXPECT_TRUE(openedURLs().empty());
    EXPECT_EQ(mac.processes.launches.size(), 0u);
}

TEST_F(Permissions, ScreenCaptureFirstRequestRefusedShowsTheAlertWhoseButtonsAct) {
    ScreenCaptureAccess access(mac.platform(), diagnostics);
    // Button 0 is "Open System Settings". No grant was set up, so the first request is refused and
    // leads on to the alert.
    mac.alerts.answer(0);
    access.requestScreenCaptureAccess();
    mac.loop.advance(1);
    EXPECT_EQ(mac.screenCapture.requests(), 1);
    EXPECT_EQ(openedURLs(), Strings{"x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"});

    // Button 1 is "Reopen Tamsel": it launches a shell process and asks the running application to
    // terminate.
    mac.alerts.answer(1);
    access.requestScreenCaptureAccess();
    mac.loop.advance(1);
    ASSERT_EQ(mac.processes.launches.size(), 1u);
    EXPECT_EQ(mac.processes.launches[0].executable, "/bin/sh");
    EXPECT_EQ(mac.application.terminateRequests, 1);
}

TEST_F(Permissions, ScreenCaptureChecksProbeAtMostEveryTenSecondsUnlessForced) {
    ScreenCaptureAccess access(mac.platform(), diagnostics);
    std::vector<bool> answers;
    const auto check = [&](bool force) { access.checkScreenCaptureAccess(force, [&](bool ok) { answers.push_back(ok); }); };

    check(false);
    mac.loop.advance(5);
    check(false);  // 5 s later: no, without a probe
    EXPECT_EQ(mac.screenCapture.contentCalls(), 1);
    // Forcing a check at 5 s probes despite the recent one, and the ten seconds are then counted
    // from here.
    check(true);
    mac.loop.advance(0.1);
    EXPECT_EQ(mac.screenCapture.contentCalls(), 2);
    mac.loop.advance(9.9);
    check(false);  // exactly 10 s after the last probe
    EXPECT_EQ(mac.screenCapture.contentCalls(), 2);
    // The clock is at 15.0 s, exactly ten after the forced probe, and the count is still 2. The
    // interval has to be exceeded, so the check at 15.001 s makes the third probe.
    mac.loop.advance(0.001);
    check(false);
    mac.loop.advance(0.1);
    EXPECT_EQ(mac.screenCapture.contentCalls(), 3);
    // All five checks are answered, including the two that made no probe.
    EXPECT_EQ(answers, std::vector<bool>(5, false));
    EXPECT_FALSE(access.isScreenCaptureAllowed());
}

TEST_F(Permissions, ScreenCaptureAfterASuccessfulProbeEveryCheckIsYesWhateverThePreflightSays) {
    ScreenCaptureAccess access(mac.platform(), diagnostics);
    mac.screenCapture.setAllowed(true);
    // The preflight keeps saying no although capture is allowed, so only a real probe can discover
    // the permission.
    mac.screenCapture.setPreflightStale(true);
    EXPECT_FALSE(access.isScreenCaptureAllowed());

    std::vector<bool> answers;
    access.checkScreenCaptureAccess(false, [&](bool ok) { answers.push_back(ok); });
    mac.loop.advance(0.1);
    EXPECT_TRUE(access.screenCaptureGranted);
    // Even a forced check makes no new probe once one has succeeded.
    access.checkScreenCaptureAccess(true, [&](bool ok) { answers.push_back(ok); });
    mac.loop.advance(60);
    access.checkScreenCaptureAccess(false, [&](bool ok) { answers.push_back(ok); });
    // The loop is not advanced after the third check, so its answer arrived before the call
    // returned.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(mac.screenCapture.contentCalls(), 1);
    // The preflight is still stale; the remembered success now decides, where the same question
    // gave no at the start.
    EXPECT_TRUE(access.isScreenCaptureAllowed());
}
