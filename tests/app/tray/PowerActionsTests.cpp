/*
 * Runs power actions against a simulated Mac and reads back what each one left there: launched
 * processes, posted key events, shown alerts and sent Apple events. Each test gets a fresh Mac and
 * diagnostics log from the fixture, and perform() passes both to performPowerAction(). Answers to
 * alerts are given before the action runs, because the action asks and acts within a single call.
 * eventIDs() turns the sent events into readable text and checks their common fields on the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/PowerActions.h"
#include "platform/sim/SimMac.h"

namespace tamsel {
namespace {

struct PowerActionsFixture : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};

    PowerActionsFixture() { mac.record(); }
    void perform(PowerAction action) { performPowerAction(mac.platform(), diagnostics, action); }
    // Uses EXPECT and not ASSERT, since a fatal gtest assertion cannot stand in a function that
    // returns a value. A wrong class, target or timeout therefore fails the test while the IDs are
    // still collected.
    std::vector<std::string> eventIDs() const {
        std::vector<std::string> ids;
        for (const auto& sent : mac.appleEvents.sent) {
            EXPECT_EQ(sent.eventClass, platform::coreEventClass);
            EXPECT_EQ(sent.bundleIdentifier, "com.apple.loginwindow");
            EXPECT_EQ(sent.timeout, 10);
            std::string id;
            // Takes the four bytes from the highest down, so the code reads left to right:
            // 0x72657374 gives 0x72, 0x65, 0x73, 0x74, which is "rest".
            for (int shift = 24; shift >= 0; shift -= 8) id += static_cast<char>((sent.eventID >> shift) & 0xff);
            ids.push_back(id);
        }
        return ids;
    }
};

TEST_F(PowerActionsFixture, TheActionsComeInMenuOrderWithTheirTitles) {
    std::vector<std::string> titles;
    for (const PowerAction action : PowerActions::allCases) titles.push_back(PowerActions::title(action));
    EXPECT_EQ(titles, (std::vector<std::string>{"Sleep", "Lock Screen", "Log Out…", "Restart…", "Shut Down…"}));
}

TEST_F(PowerActionsFixture, SleepAndLockNeverAsk) {
    perform(PowerAction::sleep);
    ASSERT_EQ(mac.processes.launches.size(), 1u);
    EXPECT_EQ(mac.processes.launches[0].executable, "/usr/bin/pmset");
    EXPECT_EQ(mac.processes.launches[0].arguments, std::vector<std::string>{"sleepnow"});

    perform(PowerAction::lock);
    const auto posted = mac.events.posted();
    ASSERT_EQ(posted.size(), 2u);
    // Both events carry the same key code and flags; just the type differs, and the press must
    // come before the release.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(posted[i].location, platform::EventTapLocation::hid);
        EXPECT_EQ(posted[i].event.keyCode, 12);
        EXPECT_EQ(posted[i].event.flags, 0x140000u);
        EXPECT_EQ(posted[i].event.type, i == 0 ? platform::EventType::keyDown : platform::EventType::keyUp);
    }
    EXPECT_TRUE(mac.alerts.shown.empty());
    EXPECT_TRUE(mac.appleEvents.sent.empty());

    // A sleep tool that cannot start is not reported.
    mac.processes.failing.insert("/usr/bin/pmset");
    perform(PowerAction::sleep);
    EXPECT_TRUE(diagnostics.log.entries.empty());
}

TEST_F(PowerActionsFixture, TheQuittingActionsAskFirstAndSendTheirEventOnlyWhenConfirmed) {
    struct Case {
        PowerAction action;
        const char* message;
        const char* button;
        const char* eventID;
    };
    const Case cases[] = {{PowerAction::logOut, "Log out now?", "Log Out", "rlgo"},
                          {PowerAction::restart, "Restart now?", "Restart", "rest"},
                          {PowerAction::shutDown, "Shut down now?", "Shut Down", "shut"}};
    for (const Case& c : cases) {
        // Both lists grow across cases, and the counts below hold for one case alone.
        mac.alerts.shown.clear();
        mac.appleEvents.sent.clear();
        // The answer is an index into the alert's buttons, {c.button, "Cancel"}, so 1 cancels and
        // 0 confirms.
        mac.alerts.answer(1);  // Cancel
        perform(c.action);
        EXPECT_TRUE(mac.appleEvents.sent.empty()) << c.message;
        mac.alerts.answer(0);
        perform(c.action);
        ASSERT_EQ(mac.alerts.shown.size(), 2u);
        EXPECT_EQ(mac.alerts.shown[0].messageText, c.message);
        EXPECT_EQ(mac.alerts.shown[0].informativeText,
                  "Open apps are asked to quit and may ask you to save your work first.");
        EXPECT_EQ(mac.alerts.shown[0].buttons, (std::vector<std::string>{c.button, "Cancel"}));
        // One ID in the list shows that the confirmed run sent its event a single time.
        EXPECT_EQ(eventIDs(), std::vector<std::string>{c.eventID});
    }
    // Three cases ask twice each, which makes six alerts, and each has to bring the app forward.
    // The count is not reset between cases, and more activations than that are accepted.
    EXPECT_GE(mac.application.activationsIgnoringOtherApps, 6);
}

TEST_F(PowerActionsFixture, ARefusedRequestIsLoggedOnceAndToldInOneAlert) {
    mac.appleEvents.refusal = platform::AppleEventError::notPermitted;
    // Two alerts follow each other inside one perform(), so both answers have to be waiting before
    // it starts.
    mac.alerts.answer(0);  // Shut Down
    mac.alerts.answer(0);  // the refusal's OK
    perform(PowerAction::shutDown);
    // Entry 0 is the question before shutting down, entry 1 the news of the refusal.
    ASSERT_EQ(mac.alerts.shown.size(), 2u);
    EXPECT_EQ(mac.alerts.shown[1].messageText, "macOS did not allow this.");
    EXPECT_EQ(mac.alerts.shown[1].informativeText,
              "Use the Apple menu, or allow Tamsel under System Settings ▸ Privacy & Security ▸ Automation.");
    ASSERT_EQ(diagnostics.log.entries.size(), 1u);
    EXPECT_EQ(diagnostics.log.entries[0].message, "power action refused");
    EXPECT_EQ(diagnostics.log.entries[0].level, DiagnosticsEntry::Level::warning);
}

}  // namespace
}  // namespace tamsel
