/*
 * Checks the simulated menus, alerts and file panels, which answer from a script prepared by the
 * test instead of waiting for a user. Answers are queued first and used up in order, one for each
 * presentation. A presentation without an answer is reported through onUnexpected and then
 * dismissed. The menu tests write each callback into one shared log, so the order of opening,
 * choosing and closing can be compared as a whole.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {
// The handlers keep a reference to the log, so the log must outlive the menu.
platform::Menu menuOf(std::vector<std::string>& log) {
    platform::Menu menu;
    platform::MenuItem open;
    open.title = "Open";
    open.handler = [&log] { log.push_back("open"); };
    // Copies the handler along with the item. If the disabled item were ever run, a second "open"
    // would show up in the log.
    platform::MenuItem off = open;
    off.title = "Off";
    off.enabled = false;
    platform::MenuItem move;
    move.title = "Move to";
    platform::MenuItem display;
    display.title = "Display 2";
    display.handler = [&log] { log.push_back("display 2"); };
    move.submenu = {display};
    menu.items = {open, platform::MenuItem::separator(), off, move};
    menu.onWillOpen = [&log] { log.push_back("will open"); };
    menu.onDidClose = [&log] { log.push_back("did close"); };
    return menu;
}
}  // namespace

// Three answers are queued for three pop-ups: a scripted choice from the submenu, the disabled
// "Off", and a dismissal. The log must show "did close" before "display 2", because a handler may
// itself open something and needs the menu gone.
TEST(SimMenus, RunsTheChosenHandlerAfterTheMenuClosedAndPausesDefaultTimersMeanwhile) {
    sim::SimMac mac;
    std::vector<std::string> log;
    int ticks = 0;
    mac.loop.scheduleTimer(1.0, true, [&] { ++ticks; });
    mac.menus.script([&](const platform::Menu& menu) {
        // Three seconds pass for a timer that repeats each second, yet the count stays 0 while the
        // menu is open.
        mac.loop.advance(3);  // the user hesitates
        log.push_back("ticks while open: " + std::to_string(ticks));
        return menu.find({"Move to", "Display 2"});
    });
    mac.menus.choose({"Off"});
    mac.menus.dismiss();

    auto menu = menuOf(log);
    mac.menus.popUp(menu, Point{10, 20});
    mac.menus.popUp(menu, Point{10, 20});  // a disabled item does nothing
    mac.menus.popUp(menu, Point{10, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"will open", "ticks while open: 0", "did close", "display 2",
                                             "will open", "did close", "will open", "did close"}));
    mac.loop.runUntilIdle();
    EXPECT_EQ(ticks, 1);  // the missed ticks collapse into one
    ASSERT_EQ(mac.menus.shown.size(), 3u);
    EXPECT_EQ(mac.menus.shown[0].location, (Point{10, 20}));
}

// Observers hear the tracking begin while the menu is open and end after it closed.
TEST(SimMenus, PostsTheTrackingNotificationsAroundAnOpenMenu) {
    sim::SimMac mac;
    std::vector<std::string> log;
    for (const char* name : {platform::NotificationName::menuDidBeginTracking, platform::NotificationName::menuDidEndTracking})
        mac.notifications.addObserver(name, [&log](const platform::Notification& n) { log.push_back(n.name); });
    // The return type is spelled out because a lambda that returns only nullptr wouldn't yield an
    // item pointer. Draining the loop inside the script lets the first notification arrive while
    // the menu is still open; returning nullptr chooses nothing.
    mac.menus.script([&](const platform::Menu&) -> const platform::MenuItem* {
        mac.loop.runUntilIdle();
        log.push_back("open");
        return nullptr;
    });
    mac.menus.popUp(menuOf(log), Point{10, 20});
    mac.loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"will open", "NSMenuDidBeginTrackingNotification", "open", "did close",
                                             "NSMenuDidEndTrackingNotification"}));
}

TEST(SimAlertsAndPanels, AnswerInScriptOrderAndReportTheUnscripted) {
    sim::SimMac mac;
    std::vector<std::string> unexpected;
    mac.alerts.onUnexpected = [&](const std::string& what) { unexpected.push_back(what); };
    mac.panels.onUnexpected = mac.alerts.onUnexpected;

    // Buttons are counted from 0, so 1 is "Keep as They Are"; the second argument ticks the
    // suppression box.
    mac.alerts.answer(1, true);
    platform::Alert alert;
    alert.messageText = "Put the Dock back?";
    alert.buttons = {"Put Back", "Keep as They Are"};
    alert.showsSuppressionButton = true;
    const auto response = mac.alerts.runModal(alert);
    EXPECT_EQ(response.button, 1u);
    EXPECT_TRUE(response.suppressionChecked);

    mac.alerts.presentError("disk full");
    mac.panels.answerSave("/Users/tester/Desktop/report.txt");
    EXPECT_EQ(*mac.panels.runSavePanel({"report.txt", {platform::ContentType::plainText}, {}}),
              "/Users/tester/Desktop/report.txt");
    // Nothing was scripted for this panel, so it returns empty and is reported. The save panel
    // above had its answer ready and adds nothing to the list.
    EXPECT_FALSE(mac.panels.runOpenPanel({}));
    EXPECT_EQ(unexpected, (std::vector<std::string>{"alert \"disk full\"", "open panel"}));
    EXPECT_EQ(mac.alerts.errors, (std::vector<std::string>{"disk full"}));
}

// The test program's reporter turns each unscripted presentation into a failure of the running
// test; the presentation is answered as if the user only wanted it gone.
TEST(SimPresenters, AnUnscriptedPresentationFailsTheRunningTestAndIsDismissed) {
    sim::SimMac mac;
    std::vector<std::string> log;
    auto menu = menuOf(log);
    platform::Alert quit;
    quit.messageText = "Quit Tamsel?";
    quit.buttons = {"Quit", "Cancel"};
    platform::Alert note;
    note.messageText = "Saved";
    note.buttons = {"OK", "Show"};

    platform::AlertResponse quitAnswer, noteAnswer;
    // The macro passes only if the statement causes exactly one non-fatal failure containing this
    // text, so a silent dismissal would be noticed too.
    EXPECT_NONFATAL_FAILURE(quitAnswer = mac.alerts.runModal(quit), "unexpected presentation: alert \"Quit Tamsel?\"");
    EXPECT_NONFATAL_FAILURE(noteAnswer = mac.alerts.runModal(note), "alert \"Saved\"");
    EXPECT_NONFATAL_FAILURE(mac.menus.popUp(menu, Point{0, 0}), "unexpected presentation: menu");
    // Starts with a value so that the nullopt checked below must have come from the panel.
    std::optional<std::string> saved = "unset";
    EXPECT_NONFATAL_FAILURE(saved = mac.panels.runSavePanel({"a.txt", {}, {}}), "save panel \"a.txt\"");

    // The dismissal looks for a button titled "Cancel" and takes its index, here 1. Without one it
    // falls back to the first button.
    EXPECT_EQ(quitAnswer.button, 1u);  // "Cancel"
    EXPECT_EQ(noteAnswer.button, 0u);  // no "Cancel": the default button
    EXPECT_EQ(log, (std::vector<std::string>{"will open", "did close"}));
    EXPECT_EQ(saved, std::nullopt);
}
