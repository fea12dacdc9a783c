/*
 * Checks how a failed save reaches the user and the log, with a simulated Mac standing in for the
 * system. Each saveFailed call ends in a log entry, and the first call for a file name also brings
 * an alert. Alerts appear when the simulated loop runs, so each check of them follows
 * mac.loop.advance(0). The fixture owns the Mac and the DiagnosticsCenter built on it, while the
 * last case uses its own pair to end the center's life early.
 */
#include <gtest/gtest.h>

#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Localization.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {

struct FailedSavesTest : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};

    std::vector<std::string> shownTitles() const {
        std::vector<std::string> titles;
        for (const auto& alert : mac.alerts.shown) titles.push_back(alert.messageText);
        return titles;
    }
};

}  // namespace

// A folder that refuses every write would bring an alert with each change: each file is told
// once a run, every failure is logged.
TEST_F(FailedSavesTest, EachFileIsToldOnceARunAndEveryFailureIsLogged) {
    // Two answers are queued, one for each file name that will bring an alert.
    mac.alerts.answer(0);
    mac.alerts.answer(0);
    diagnostics.saveFailed("workspaces.json", "You don’t have permission to save the file “workspaces.json”.");
    diagnostics.saveFailed("workspaces.json", "You don’t have permission to save the file “workspaces.json”.");
    diagnostics.saveFailed("org.tamsel.Tamsel.json", "cannot save \"/data/org.tamsel.Tamsel.json\": Disk full");
    mac.loop.advance(0);
    // This name has already been told, so even a new cause brings no third alert; it still makes
    // the fourth log entry checked below.
    diagnostics.saveFailed("workspaces.json", "another cause");
    mac.loop.advance(0);

    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Tamsel could not save “workspaces.json”",
                                                       "Tamsel could not save “org.tamsel.Tamsel.json”"}));
    const platform::Alert& alert = mac.alerts.shown[1];
    EXPECT_EQ(alert.style, platform::AlertStyle::warning);
    EXPECT_EQ(alert.informativeText,
              "cannot save \"/data/org.tamsel.Tamsel.json\": Disk full\n\nYour changes are kept until Tamsel quits, "
              "and are saved with the next change once the file can be written.");
    EXPECT_TRUE(alert.buttons.empty()) << "one OK button";
    EXPECT_EQ(mac.application.activationsIgnoringOtherApps, 2);
    ASSERT_EQ(diagnostics.log.entries.size(), 4u);
    EXPECT_EQ(diagnostics.log.entries[3].level, DiagnosticsEntry::Level::warning);
    EXPECT_EQ(diagnostics.log.entries[3].message, "could not save workspaces.json: another cause");
}

TEST_F(FailedSavesTest, TheAlertIsInKoreanWhenTheInterfaceIs) {
    Localization::shared().use("ko");
    mac.alerts.answer(0);
    diagnostics.saveFailed("rules.json", "cause");
    mac.loop.advance(0);
    // The language is shared by the whole process. It goes back to English before the checks,
    // because a failing ASSERT leaves the function at once and would skip a later reset.
    Localization::shared().use("en");
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Tamsel이 “rules.json” 파일을 저장하지 못했습니다");
    // With position 0, rfind can match only at the start, so this checks the prefix: the cause, a
    // blank line, then the Korean text.
    EXPECT_EQ(mac.alerts.shown[0].informativeText.rfind("cause\n\n변경 사항은", 0), 0u);
}

// The alert waits for the main queue; one whose owner is gone by then is not shown.
TEST(FailedSaves, AnAlertWhoseOwnerIsGoneIsNotShown) {
    sim::SimMac mac;
    {
        DiagnosticsCenter diagnostics{mac.platform()};
        diagnostics.saveFailed("rules.json", "cause");
    }
    mac.loop.advance(0);
    EXPECT_TRUE(mac.alerts.shown.empty());
}
