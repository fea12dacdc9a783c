/*
 * Exercises the workspaces page of the settings window through the content it describes, without
 * widgets: the tests read cards and rows and call the onPress, onText and onSubmit callbacks they
 * find there. open() has to run before the row helpers, since it launches the coordinator and sets
 * the page pointer they use. Actions change the engine's list of snapshots, while the page keeps
 * the id of the workspace being renamed. rows() asks for fresh content at each call, so a control
 * fetched before a change still shows the old state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/SettingsPages.h"
#include "app/settings/WorkspacesPage.h"
#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

// The page as the settings window builds it, over a launched coordinator: Mail (501) has two
// windows and Notes (502) one; the clock stands at 2025-01-06 09:00 UTC in "en_US".
struct WorkspacesPageTest : LiveShell {
    // Owns the page; the typed pointer below only looks into it.
    std::unique_ptr<SettingsPage> built;
    WorkspacesPage* page = nullptr;

    // Launches first because the page is built over the coordinator. The factory returns the base
    // type, so the cast both proves that the workspaces tab yields this page and gives tests its
    // own members, such as renaming and saveCurrentWindows().
    WorkspacesPage& open() {
        launch();
        built = SettingsPages::make(SettingsTab::workspaces,
                                    SettingsContext{mac.platform(), diagnostics, LanguageEnvironment{}}, *coordinator);
        page = dynamic_cast<WorkspacesPage*>(built.get());
        EXPECT_TRUE(page);
        return *page;
    }
    WorkspaceEngineSeam& engine() { return coordinator->services().workspaces(); }
    const std::vector<WorkspaceSnapshot>& snapshots() { return engine().snapshots.get(); }
    // Stores a workspace past the page, so no name field opens. The returned copy keeps the id for
    // later comparison.
    WorkspaceSnapshot saved(const std::string& name) {
        WorkspaceSnapshot snapshot = engine().capture(name);
        engine().add(snapshot);
        return snapshot;
    }
    std::vector<SettingsControl> rows() {
        std::vector<SettingsControl> found;
        // Held in a named local because the loop walks a vector inside it, which a temporary would
        // not keep alive.
        const SettingsPageContent content = page->content();
        for (const auto& control : content.cards.at(0).content)
            if (control.kind == SettingsControl::Kind::row) found.push_back(control);
        return found;
    }
    // A row's name part: the name and its line, or the text of its open field.
    std::vector<std::string> shown(const SettingsControl& row) {
        // The first child is either the open text field itself or a group whose two labels are the
        // name and the line under it. "field" marks the first case.
        const SettingsControl& name = row.children.at(0);
        if (name.kind == SettingsControl::Kind::textField) return {"field", name.text};
        return {name.children.at(0).label, name.children.at(1).label};
    }
    // Chooses an item of a row's menu button.
    void choose(size_t row, const std::string& title) {
        // The menu button is the row's last child. The rows are copied into a local, so the item
        // being pressed stays alive while its action changes the workspaces. A title that is not
        // found fails the test rather than passing silently.
        const std::vector<SettingsControl> list = rows();
        for (const auto& item : list.at(row).children.back().children)
            if (item.label == title) return item.onPress();
        ADD_FAILURE() << title;
    }
    SettingsControl field(size_t row) { return rows().at(row).children.at(0); }
    std::vector<std::string> names() {
        std::vector<std::string> list;
        for (const auto& snapshot : snapshots()) list.push_back(snapshot.name);
        return list;
    }
    void quitEverything() {
        mac.desktop.quit(501);
        mac.desktop.quit(502);
        settle();
    }
};

TEST_F(WorkspacesPageTest, WithoutWorkspacesTheCardShowsItsTextAndTheSaveButton) {
    open();
    const auto content = page->content();
    ASSERT_EQ(content.cards.size(), 1u);
    const SettingsCard& card = content.cards[0];
    EXPECT_EQ(card.title, "Workspaces");
    EXPECT_EQ(*card.footer,
              "Restoring is best effort: windows are matched by app and title. Apps that are closed can be opened "
              "first; windows that cannot be found are listed afterwards.");
    ASSERT_EQ(card.content.size(), 2u);
    EXPECT_EQ(card.content[0].label,
              "No workspaces yet. Arrange your windows, then save them here or from the taskbar menu.");
    EXPECT_EQ(card.content[0].color, SettingsColor::secondaryLabel);
    EXPECT_EQ(card.content[1].label, "Save Current Windows…");
}

TEST_F(WorkspacesPageTest, ARowShowsTheNameTheWindowCountAndTheDateWithItsMenu) {
    open();
    saved("Desk");
    const auto list = rows();
    ASSERT_EQ(list.size(), 1u);
    // Mail's two windows and the one of Notes make the 3. Child 0 is the name part, child 2 the
    // Restore button and child 3 the menu.
    const std::vector<std::string> texts = shown(list[0]);
    EXPECT_EQ(texts[0], "Desk");
    EXPECT_EQ(texts[1], "3 windows · " + WorkspacesPage::dateText(mac.loop.now(), "en_US", "UTC"));
    EXPECT_EQ(list[0].children.at(2).label, "Restore");
    const SettingsControl& more = list[0].children.at(3);
    EXPECT_EQ(more.kind, SettingsControl::Kind::menuButton);
    EXPECT_EQ(more.symbol, "ellipsis.circle");
    std::vector<std::string> titles;
    for (const auto& item : more.children)
        titles.push_back(item.kind == SettingsControl::Kind::separator ? "-" : item.label);
    EXPECT_EQ(titles, (std::vector<std::string>{"Update with Current Windows", "Rename", "-", "Delete"}));
}

// dateText is static, so no page is opened. The checks search for parts of the text and leave open
// how date and time are joined. Seoul is nine hours ahead: 20:30 on January 6 becomes 5:30 on
// January 7.
TEST_F(WorkspacesPageTest, DatesUseTheLocalesAbbreviatedDateAndShortTimeInTheTimeZone) {
    // 2025-01-06 20:30 UTC is the next morning in Seoul.
    const Date evening = Date::fromUnix(1736195400);
    const std::string utc = WorkspacesPage::dateText(evening, "en_US", "UTC");
    EXPECT_NE(utc.find("Jan 6, 2025"), std::string::npos) << utc;
    EXPECT_NE(utc.find("8:30"), std::string::npos) << utc;
    const std::string seoul = WorkspacesPage::dateText(evening, "en_US", "Asia/Seoul");
    EXPECT_NE(seoul.find("Jan 7, 2025"), std::string::npos) << seoul;
    EXPECT_NE(seoul.find("5:30"), std::string::npos) << seoul;
    const std::string korean = WorkspacesPage::dateText(evening, "ko_KR", "Asia/Seoul");
    EXPECT_NE(korean.find("2025. 1. 7."), std::string::npos) << korean;
}

TEST_F(WorkspacesPageTest, OneWindowKeepsTheSameWords) {
    open();
    saved("Desk");
    // Notes quits and Mail loses "Sent", which leaves one window of the three for the update to
    // capture.
    mac.desktop.quit(502);
    mac.desktop.closeWindow(mac.desktop.windowTitled(501, "Sent")->serial);
    settle();
    choose(0, "Update with Current Windows");
    // rfind from position 0 matches only at the start, so the date after the dot is not compared.
    EXPECT_EQ(shown(rows()[0])[1].rfind("1 windows · ", 0), 0u) << shown(rows()[0])[1];
}

TEST_F(WorkspacesPageTest, SavingNamesTheWorkspaceByTheCountAndOpensItsNameField) {
    open();
    // Three are stored, so the new name takes the number 3 + 1 = 4, although only two of them are
    // called "Workspace".
    for (const char* name : {"Workspace 1", "Workspace 2", "Other"}) saved(name);
    const SettingsPageContent content = page->content();
    content.cards[0].content.back().onPress();
    EXPECT_EQ(names(), (std::vector<std::string>{"Workspace 1", "Workspace 2", "Other", "Workspace 4"}));
    EXPECT_EQ(page->renaming, snapshots().back().id);
    EXPECT_EQ(shown(rows()[3]), (std::vector<std::string>{"field", "Workspace 4"}));
    EXPECT_TRUE(field(3).focused);
    EXPECT_EQ(field(3).width, 200);

    // After a deletion the count gives a name that is already taken.
    engine().deleteWorkspace(snapshots()[0].id);
    // With the first one gone the list is Workspace 2, Other, Workspace 4, so index 2 now means
    // Workspace 4. Two remain and the next save is named Workspace 3.
    engine().deleteWorkspace(snapshots()[2].id);
    page->saveCurrentWindows();
    EXPECT_EQ(names(), (std::vector<std::string>{"Workspace 2", "Other", "Workspace 3"}));
    // Removing Other leaves Workspace 2 and Workspace 3. The count is two again, so the save
    // repeats the name Workspace 3; equal names are accepted, as the id tells workspaces apart.
    engine().deleteWorkspace(snapshots()[1].id);
    page->saveCurrentWindows();
    EXPECT_EQ(names(), (std::vector<std::string>{"Workspace 2", "Workspace 3", "Workspace 3"}));
}

// The field a save opens keeps the name the save gave when it is cleared, as the save alert
// does, so no blank row or menu item comes of saving; a rename stores what is typed.
TEST_F(WorkspacesPageTest, ClearingTheNameASaveOffersKeepsTheGivenName) {
    open();
    saved("First");
    for (const char* typed : {"", " \t "}) {
        page->saveCurrentWindows();
        // A save appends, so its open field is in the last row: index 1 in the first round and 2
        // in the second.
        const size_t last = snapshots().size() - 1;
        field(last).onText(typed);
        field(last).onSubmit();
        EXPECT_FALSE(page->renaming);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "Workspace 2", "Workspace 3"}));

    page->saveCurrentWindows();
    field(3).onText("Evening");
    field(3).onSubmit();
    // Row 1 already has a stored name, and this field comes from its menu rather than from a save,
    // so the empty text is stored.
    choose(1, "Rename");
    field(1).onText("");
    field(1).onSubmit();
    EXPECT_EQ(names(), (std::vector<std::string>{"First", "", "Workspace 3", "Evening"}));
}

TEST_F(WorkspacesPageTest, SavingWithoutWindowsStoresAndShowsNothing) {
    open();
    quitEverything();
    int changes = 0;
    // Counts the page's redraw signals; a save that finds no windows must not send one.
    auto observer = page->changed.connect([&] { ++changes; });
    page->saveCurrentWindows();
    EXPECT_TRUE(snapshots().empty());
    EXPECT_FALSE(page->renaming);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(mac.alerts.shown.empty());
}

TEST_F(WorkspacesPageTest, UpdatingKeepsNameIdAndPlaceAlsoWithoutWindows) {
    open();
    saved("First");
    const WorkspaceSnapshot second = saved("Second");
    saved("Third");
    // An hour passes between saving and updating, so the old capture time cannot be mistaken for
    // the new one.
    mac.loop.advance(3600);
    quitEverything();
    // Unlike a save, an update with no windows goes through: the entry keeps its place between
    // First and Third and its window list becomes empty.
    choose(1, "Update with Current Windows");
    ASSERT_EQ(snapshots().size(), 3u);
    EXPECT_EQ(snapshots()[1].id, second.id);
    EXPECT_EQ(snapshots()[1].name, "Second");
    EXPECT_TRUE(snapshots()[1].windows.empty());
    EXPECT_EQ(snapshots()[1].createdAt, mac.loop.now());
    EXPECT_EQ(shown(rows()[1])[1], "0 windows · " + WorkspacesPage::dateText(mac.loop.now(), "en_US", "UTC"));
}

TEST_F(WorkspacesPageTest, ReturnCommitsTheNameAsTypedAndAnotherRenameAbandonsTheFirst) {
    open();
    saved("First");
    saved("Second");
    choose(0, "Rename");
    EXPECT_EQ(shown(rows()[0]), (std::vector<std::string>{"field", "First"}));
    // Typing alone does not reach the stored name. Opening the other row's field drops this text,
    // and row 0 shows First again.
    field(0).onText("Half typed");
    choose(1, "Rename");
    EXPECT_EQ(shown(rows()[0])[0], "First");
    EXPECT_EQ(shown(rows()[1]), (std::vector<std::string>{"field", "Second"}));

    // Neither the outer spaces nor the empty name are altered. The first round chooses Rename on a
    // row whose field is already open, which must still work.
    for (const char* typed : {"  Spaced  ", ""}) {
        choose(1, "Rename");
        field(1).onText(typed);
        field(1).onSubmit();
        EXPECT_FALSE(page->renaming);
        EXPECT_EQ(names(), (std::vector<std::string>{"First", typed}));
    }
}

TEST_F(WorkspacesPageTest, DeletingTheRenamedWorkspaceLeavesNoFieldUntilTheNextRename) {
    open();
    saved("First");
    saved("Second");
    choose(1, "Rename");
    choose(1, "Delete");
    EXPECT_EQ(names(), (std::vector<std::string>{"First"}));
    // The page still holds the id of the deleted workspace. No row matches it, so none shows a
    // field, and the next Rename overwrites it.
    EXPECT_TRUE(page->renaming);
    EXPECT_EQ(shown(rows()[0])[0], "First");
    choose(0, "Rename");
    EXPECT_EQ(shown(rows()[0])[0], "field");
}

TEST_F(WorkspacesPageTest, RestoreHandsTheWorkspaceToTheCoordinatorWhichAsksOnlyAboutClosedApps) {
    open();
    saved("Desk");
    // The saved windows are all still there, so restoring asks nothing and is counted once.
    rows()[0].children.at(2).onPress();
    mac.loop.advance(1);
    test::settle(mac);
    EXPECT_TRUE(mac.alerts.shown.empty());
    EXPECT_EQ(diagnostics.eventCounts()["orrin_workspace_restored"], 1);

    mac.desktop.quit(502);
    settle();
    // The answer is set before the press, so that it is ready when the alert for the closed Notes
    // comes up.
    mac.alerts.answer(2);  // Cancel
    rows()[0].children.at(2).onPress();
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Open the apps that are not running?");
}

}  // namespace
}  // namespace tamsel::test
