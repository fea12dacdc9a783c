/*
 * Exercises the window arrangement menus and the workspace and profile commands behind them in a
 * live shell on a simulated Mac. A test launches the shell, saves workspaces or profiles where it
 * needs them, and runs commands from a menu or straight from the coordinator. Alerts are answered
 * from a queue that has to be filled before the command that shows them, and the fixture keeps
 * what was asked. Effects are read from recorded calls, window frames, stored snapshots and event
 * counts. Timed restores need the simulated clock advanced and the shell settled before their
 * results can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

using platform::Alert;
using platform::AlertResponse;
using platform::MenuItem;

// Mail (501) has "Inbox" and "Sent", Notes (502) "Shopping"; both are installed.
struct ArrangementMenusTest : LiveShell {
    DisplayArea first() { return coordinator->services().displays().areas().front(); }
    // Builds the items anew for the first display. A menu built earlier keeps its old states, so a
    // change in trust or profiles needs a new one.
    platform::Menu menu() {
        platform::Menu built;
        coordinator->arrangementMenuItems(built.items, first());
        return built;
    }
    static std::vector<std::string> titles(const std::vector<MenuItem>& items) {
        std::vector<std::string> list;
        for (const MenuItem& item : items) list.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
        return list;
    }
    // The reference points into the menu passed in, so that menu must outlive its use. A wrong
    // path records a failure and yields an empty item, which lets the caller's remaining checks go
    // on.
    const MenuItem& item(const platform::Menu& m, std::vector<std::string_view> path) {
        const MenuItem* found = m.find(path);
        EXPECT_TRUE(found) << path.back();
        static const MenuItem none;
        return found ? *found : none;
    }
    WorkspaceEngineSeam& workspaces() { return coordinator->services().workspaces(); }
    // Answers the next alert with a button (and a text), keeping what it showed.
    std::vector<Alert> asked;
    void answer(size_t button, std::string text = {}) {
        // Scripted answers are used in the order they were added, one for each alert, so a command
        // that asks twice needs two calls beforehand.
        mac.alerts.script([this, button, text](const Alert& alert) {
            asked.push_back(alert);
            return AlertResponse{button, false, text};
        });
    }
    WorkspaceSnapshot saved(const std::string& name) {
        WorkspaceSnapshot snapshot = workspaces().capture(name);
        workspaces().add(snapshot);
        return snapshot;
    }
    void restore(const WorkspaceSnapshot& snapshot) {
        coordinator->arrangement().restoreWorkspace(snapshot);
        deliver(mac);
    }
    void quitNotes() {
        mac.desktop.quit(502);
        test::settleRegistry(mac);
        deliver(mac);
    }
    // The permission as its poll last saw it.
    void trust(bool trusted) { factory.tracking().permission().isTrusted.set(trusted); }
    int restores() { return static_cast<int>(diagnostics.eventCounts()["orrin_workspace_restored"]); }
};

TEST_F(ArrangementMenusTest, WithoutTrustOnlyTheItemsThatMoveNoWindowStayEnabled) {
    launch();
    saved("Desk");
    LayoutTemplate mine;
    mine.id = "mine";
    mine.name = "My layout";
    mine.columns = {{2, 1}, {1, 2}};
    coordinator->services().layouts().save(mine);

    // With trust lost, items that move or capture windows are disabled, while the submenu titles
    // and the manage commands stay usable, since they just open lists or settings.
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "not trusted");
        trust(trusted);
        const platform::Menu m = menu();
        EXPECT_EQ(titles(m.items), (std::vector<std::string>{"Cascade windows", "Show windows side by side",
                                                             "Show windows stacked", "Apply layout", "Workspaces",
                                                             "Profiles"}));
        for (const char* title : {"Cascade windows", "Show windows side by side", "Show windows stacked"})
            EXPECT_EQ(item(m, {title}).enabled, trusted) << title;
        for (const char* title : {"Apply layout", "Workspaces", "Profiles"}) EXPECT_TRUE(item(m, {title}).enabled);

        EXPECT_EQ(titles(item(m, {"Apply layout"}).submenu),
                  (std::vector<std::string>{"Two columns", "Three columns", "Wide left", "Wide right", "Main and stack",
                                            "Four quarters", "My layout", "-", "Edit layouts…"}));
        EXPECT_EQ(item(m, {"Apply layout", "My layout"}).enabled, trusted);
        EXPECT_EQ(item(m, {"Apply layout", "Two columns"}).enabled, trusted);
        EXPECT_TRUE(item(m, {"Apply layout", "Edit layouts…"}).enabled);

        EXPECT_EQ(titles(item(m, {"Workspaces"}).submenu),
                  (std::vector<std::string>{"Save current windows…", "-", "Desk", "-", "Manage workspaces…"}));
        EXPECT_EQ(item(m, {"Workspaces", "Save current windows…"}).enabled, trusted);
        EXPECT_EQ(item(m, {"Workspaces", "Desk"}).enabled, trusted);
        EXPECT_TRUE(item(m, {"Workspaces", "Manage workspaces…"}).enabled);
        EXPECT_TRUE(item(m, {"Profiles", "Manage profiles…"}).enabled);
    }
}

// The separator before a list appears only when there is a list: Workspaces shows one separator
// instead of two, and Profiles shows none.
TEST_F(ArrangementMenusTest, EmptySubmenusKeepOnlyTheirCommands) {
    launch();
    const platform::Menu m = menu();
    EXPECT_EQ(titles(item(m, {"Workspaces"}).submenu),
              (std::vector<std::string>{"Save current windows…", "-", "Manage workspaces…"}));
    EXPECT_EQ(titles(item(m, {"Profiles"}).submenu),
              (std::vector<std::string>{"Save Current Settings as Profile…", "Manage profiles…"}));

    item(m, {"Workspaces", "Manage workspaces…"}).handler();
    item(m, {"Apply layout", "Edit layouts…"}).handler();
    item(m, {"Profiles", "Manage profiles…"}).handler();
    EXPECT_EQ(calls({"settings"}), (std::vector<std::string>{"settings workspaces", "settings layouts", "settings profiles"}));
}

TEST_F(ArrangementMenusTest, ArrangementsAndLayoutsActOnTheMenusDisplay) {
    launch();
    const platform::Menu m = menu();
    item(m, {"Cascade windows"}).handler();
    // One frame call for each of Inbox, Sent and Shopping. Reading the calls also clears them, so
    // the next count of 2 belongs to the column layout alone.
    EXPECT_EQ(calls({"set frame"}).size(), 3u);
    item(m, {"Apply layout", "Two columns"}).handler();
    EXPECT_EQ(calls({"set frame"}).size(), 2u);
}

// With one bar for two displays, or a bar on each, an arrangement moves the windows of the
// menu's display only, also right after a window went to the other display through its window
// menu.
void arrangesOnlyItsDisplay(ArrangementMenusTest& t, DisplayMode mode) {
    t.factory.builtActions = true;
    t.launch([mode](TaskbarSettings& s) { s.displayMode = mode; });
    // Main-only mode gives one bar for two displays, so the bar alone cannot tell which windows
    // stand on the menu's display.
    ASSERT_EQ(t.coordinator->bars().byDisplay().size(), mode == DisplayMode::mainOnly ? 1u : 2u);
    sim::SimDesktop& desktop = t.mac.desktop;
    const auto frame = [&](int32_t pid, const std::string& title) { return desktop.windowTitled(pid, title)->frame; };
    const auto shoppingElement = t.mac.accessibility.windowElement(desktop.windowTitled(502, "Shopping")->serial);
    const platform::Menu windowMenu = t.coordinator->windowMenu().showWindowMenu(shoppingElement, 502);
    const MenuItem& second = t.item(windowMenu, {"Move to Display"}).submenu.at(1);
    ASSERT_TRUE(second.enabled);
    second.handler();
    t.settle();
    // This frame is the baseline: a cascade and a column layout on the first display must both
    // leave it untouched.
    const Rect shopping = frame(502, "Shopping");
    ASSERT_GE(shopping.minX(), 1440) << "on the second display";
    const Rect inbox = frame(501, "Inbox");

    t.item(t.menu(), {"Cascade windows"}).handler();
    t.settle();
    EXPECT_EQ(frame(502, "Shopping"), shopping);
    // Inbox has to move, or a cascade that did nothing at all would pass the check above.
    EXPECT_NE(frame(501, "Inbox"), inbox);
    t.item(t.menu(), {"Apply layout", "Two columns"}).handler();
    t.settle();
    EXPECT_EQ(frame(502, "Shopping"), shopping);

    // The second display's arrangement takes Shopping alone.
    const Rect sent = frame(501, "Sent");
    platform::Menu onSecond;
    t.coordinator->arrangementMenuItems(onSecond.items, t.coordinator->services().displays().areas().at(1));
    t.item(onSecond, {"Cascade windows"}).handler();
    t.settle();
    EXPECT_NE(frame(502, "Shopping"), shopping);
    EXPECT_EQ(frame(501, "Sent"), sent);
}

TEST_F(ArrangementMenusTest, WithOneBarAnArrangementMovesOnlyTheWindowsOfItsDisplay) {
    arrangesOnlyItsDisplay(*this, DisplayMode::mainOnly);
}

TEST_F(ArrangementMenusTest, WithABarOnEachDisplayAnArrangementMovesTheWindowsOfItsDisplay) {
    arrangesOnlyItsDisplay(*this, DisplayMode::allDisplays);
}

// The offered number is the count of saved workspaces plus one: with One and Two stored it is
// Workspace 3. A name of blanks takes that offer, the spaces around Evening are trimmed, and
// Cancel leaves the count at 4.
TEST_F(ArrangementMenusTest, SavingOffersTheNextNumberAndFallsBackToItForABlankName) {
    launch();
    saved("One");
    saved("Two");
    answer(0, " \t ");
    coordinator->arrangement().saveWorkspaceDialog();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].messageText, "Save current windows as a workspace");
    EXPECT_EQ(asked[0].accessoryText, "Workspace 3");
    EXPECT_EQ(asked[0].accessoryPlaceholder, "Workspace name");
    EXPECT_EQ(asked[0].buttons, (std::vector<std::string>{"Save", "Cancel"}));
    ASSERT_EQ(workspaces().snapshots->size(), 3u);
    EXPECT_EQ(workspaces().snapshots->back().name, "Workspace 3");
    EXPECT_EQ(workspaces().snapshots->back().windows.size(), 3u);

    answer(0, "  Evening ");
    coordinator->arrangement().saveWorkspaceDialog();
    EXPECT_EQ(workspaces().snapshots->back().name, "Evening");
    answer(1, "Never");
    coordinator->arrangement().saveWorkspaceDialog();
    EXPECT_EQ(workspaces().snapshots->size(), 4u);
}

TEST_F(ArrangementMenusTest, AnEmptyDesktopIsNotSaved) {
    launch();
    for (const auto& [pid, title] : {std::pair{501, "Inbox"}, {501, "Sent"}, {502, "Shopping"}})
        mac.desktop.closeWindow(mac.desktop.windowTitled(pid, title)->serial);
    // The registry has to learn of the closed windows first, or the capture would still find them.
    test::settleRegistry(mac);
    // Two answers are queued because the name is asked for first and the missing windows are
    // reported afterwards: the notice follows a confirmed name, and nothing is stored.
    answer(0, "Empty");
    answer(0);
    coordinator->arrangement().saveWorkspaceDialog();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].messageText, "No windows to save on this desktop.");
    EXPECT_TRUE(workspaces().snapshots->empty());
}

TEST_F(ArrangementMenusTest, AClosedApplicationIsAskedAboutAndCancelRestoresNothing) {
    launch();
    const WorkspaceSnapshot snapshot = saved("Desk");
    quitNotes();

    // Button 2 is Cancel. Fifteen simulated seconds pass afterwards so that a restore still
    // waiting in the background would show up in the count.
    answer(2);
    restore(snapshot);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].messageText, "Open the apps that are not running?");
    EXPECT_EQ(asked[0].informativeText, "Notes");
    EXPECT_EQ(asked[0].buttons,
              (std::vector<std::string>{"Open and Arrange", "Arrange Open Windows Only", "Cancel"}));
    mac.loop.advance(15);
    test::settle(mac);
    EXPECT_EQ(restores(), 0);

    // Arranging the open windows only waits for the short deadline, then tells what is missing.
    answer(1);
    restore(snapshot);
    mac.loop.advance(0.5);
    test::settle(mac);
    // Half a second after the choice there is still just the question; the result comes by the
    // time one second has passed, so the short deadline lies between the two.
    EXPECT_EQ(asked.size(), 2u);
    answer(1);
    mac.loop.advance(0.5);
    test::settle(mac);
    ASSERT_EQ(asked.size(), 3u);
    // Inbox and Sent are placed, Shopping is not, and the text names the application, Notes,
    // rather than the window.
    EXPECT_EQ(asked[2].messageText, "Placed 2 of 3 windows");
    EXPECT_EQ(asked[2].informativeText, "Not found: Notes");
    EXPECT_EQ(asked[2].buttons, (std::vector<std::string>{"Try Again", "Skip"}));
    EXPECT_EQ(restores(), 1);
}

TEST_F(ArrangementMenusTest, ARestoreOfRunningApplicationsAsksNothingAndTryAgainRunsItAgain) {
    launch();
    WorkspaceSnapshot snapshot = saved("Desk");
    restore(snapshot);
    mac.loop.advance(1);
    test::settle(mac);
    EXPECT_TRUE(asked.empty());  // every window was placed
    EXPECT_EQ(restores(), 1);

    // Three placements of Mail, which has two windows.
    std::erase_if(snapshot.windows, [](const WindowPlacement& p) { return p.bundleID != "com.example.Mail"; });
    // Inbox and Sent are left after the erase, and repeating the last makes three placements. Two
    // windows can satisfy two of them, so the third stays unmatched: a window is not used twice.
    snapshot.windows.push_back(snapshot.windows.back());
    // Try Again for the first result and Skip for the second, so this restore runs twice; with the
    // earlier one that makes three events.
    answer(0);
    answer(1);
    restore(snapshot);
    mac.loop.advance(1);
    test::settle(mac);
    mac.loop.advance(1);
    test::settle(mac);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].messageText, "Placed 2 of 3 windows");
    EXPECT_EQ(asked[0].informativeText, "Not found: Mail");
    EXPECT_EQ(asked[1].messageText, "Placed 2 of 3 windows");
    EXPECT_EQ(restores(), 3);
}

// Placed equal to total is silent except at zero: an empty workspace, 0 of 0, reports that nothing
// could be placed. Missing names are joined by commas on one line, and refused windows are counted
// on the next.
TEST_F(ArrangementMenusTest, ResultTextsFollowTheCounts) {
    launch();
    struct Case {
        const char* name;
        int placed, total, refused;
        std::vector<std::string> missing;
        const char* message;
        const char* informative;
    };
    const Case cases[] = {
        {"all placed", 3, 3, 0, {}, nullptr, nullptr},
        {"nothing placed", 0, 2, 0, {}, "No windows could be placed", ""},
        {"empty workspace", 0, 0, 0, {}, "No windows could be placed", ""},
        {"missing and refused", 1, 4, 2, {"Mail", "Notes"}, "Placed 1 of 4 windows",
         "Not found: Mail, Notes\n2 windows did not allow moving."},
        {"refused only", 1, 2, 1, {}, "Placed 1 of 2 windows", "1 windows did not allow moving."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        // An answer is queued only when an alert is expected; one left over would answer the alert
        // of the next case and shift the rest.
        if (c.message) answer(1);
        coordinator->arrangement().showWorkspaceRestoreResult(c.placed, c.total, c.missing, c.refused, {});
        if (!c.message) {
            EXPECT_TRUE(asked.empty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].messageText, c.message);
        EXPECT_EQ(asked[0].informativeText, c.informative);
    }
}

TEST_F(ArrangementMenusTest, AProfilesWorkspaceIsRestoredQuietlyAndOnlyWithTrust) {
    launch();
    const WorkspaceSnapshot snapshot = saved("Desk");
    quitNotes();
    ProfileServiceSeam& profiles = coordinator->services().profiles();
    ASSERT_TRUE(profiles.restoreWorkspace);

    profiles.restoreWorkspace(Uuid::random());
    mac.loop.advance(2);
    test::settle(mac);
    EXPECT_EQ(restores(), 0);

    // Notes is not running and its window is part of the snapshot, so an interactive restore would
    // ask about it. Here the restore runs with what is open, no alert appears and no application
    // is opened.
    const size_t requests = mac.workspace.requests().size();
    profiles.restoreWorkspace(snapshot.id);
    mac.loop.advance(2);
    test::settle(mac);
    EXPECT_EQ(restores(), 1);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(mac.workspace.requests().size(), requests);  // nothing is opened

    trust(false);
    profiles.restoreWorkspace(snapshot.id);
    mac.loop.advance(2);
    test::settle(mac);
    EXPECT_EQ(restores(), 1);
}

TEST_F(ArrangementMenusTest, ProfilesAreListedByNameWithTheActiveOneOnAndSavedFromTheSettings) {
    launch();
    ProfileServiceSeam& profiles = coordinator->services().profiles();
    TaskbarProfile blank;
    blank.id = Uuid::random();
    // A name made of blanks shows up in the menu as Profile.
    blank.name = " \t ";
    blank.settings.theme = TaskbarTheme::windowsXP;
    profiles.save(blank);

    // An empty answer takes the offered name, Profile 2, since one profile exists already. The
    // saved profile also becomes the active one, which the menu shows below with its on state.
    answer(0, "");
    coordinator->saveSettingsAsProfile();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].messageText, "Save the current taskbar settings as a profile");
    EXPECT_EQ(asked[0].accessoryText, "Profile 2");
    EXPECT_EQ(asked[0].accessoryPlaceholder, "Profile name");
    ASSERT_EQ(profiles.config->profiles.size(), 2u);
    EXPECT_EQ(profiles.config->profiles[1].name, "Profile 2");

    platform::Menu m = menu();
    EXPECT_EQ(titles(item(m, {"Profiles"}).submenu),
              (std::vector<std::string>{"Profile", "Profile 2", "-", "Save Current Settings as Profile…",
                                        "Manage profiles…"}));
    EXPECT_EQ(item(m, {"Profiles", "Profile"}).state, platform::MenuItemState::off);
    EXPECT_EQ(item(m, {"Profiles", "Profile 2"}).state, platform::MenuItemState::on);

    item(m, {"Profiles", "Profile"}).handler();
    EXPECT_EQ(coordinator->store().settings().theme, TaskbarTheme::windowsXP);
    EXPECT_EQ(profiles.config->activeID, blank.id);
    // Saving made a profile active without counting as a switch; choosing one from the menu is
    // what adds the event.
    EXPECT_EQ(diagnostics.eventCounts()["orrin_profile_switched"], 1);
}

}  // namespace
}  // namespace tamsel::test
