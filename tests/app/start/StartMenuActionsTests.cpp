/*
 * Checks the Start page's lists and menus against a real settings store, with a small resolver
 * standing in for the installed applications. Tests put pins, recent ids and groups into the
 * store, and the lists are rebuilt from it through that resolver whenever they are read. Menus are
 * likewise built afresh, their titles and enabled flags compared, and their handlers run directly
 * to see what changes in the store, in the menu model or through the model's callbacks. A menu
 * built for a group works from the copy passed in, so after a change a test has to read the group
 * again before it relies on its order.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/SearchModel.h"
#include "app/start/StartMenuActions.h"
#include "app/start/StartMenuLists.h"
#include "app/start/StartMenuModel.h"
#include "app/tracking/AppCatalog.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

using Ids = std::vector<std::string>;

PinnedApp startPin(const std::string& name) { return {"com.example." + name, "/Applications/" + name + ".app", name}; }

AppEntry startEntry(const std::string& name) {
    return {"/Applications/" + name + ".app", "com.example." + name, name, name};
}

Ids namesOf(const std::vector<AppEntry>& entries) {
    Ids names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

Ids titlesOf(const std::vector<platform::MenuItem>& items) {
    Ids titles;
    for (const auto& item : items) titles.push_back(item.kind == platform::MenuItem::Kind::separator ? "-" : item.title);
    return titles;
}

// Applications "com.example.<name>" resolve unless they were uninstalled.
struct StartListsTest : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    std::vector<PinnedApp> dock;
    // The callback reads the dock vector when the store asks, so a test can fill it after
    // construction. The members below take references to the ones above, so the declaration order
    // has to stay.
    SettingsStore store{mac.platform(), diagnostics, [this] { return dock; }};
    AppCatalog catalog{mac.platform()};
    IconCache icons{mac.icons};
    SearchModel search{mac.platform(), store, catalog, icons};
    StartMenuModel model{search};
    std::vector<std::string> uninstalled;
    StartMenuLists::Resolve resolve = [this](const std::string& id) -> std::optional<AppEntry> {
        // Drops the 12 characters of the prefix. A shorter id would make substr throw, so test ids
        // need the full "com.example." form.
        const std::string name = id.substr(std::string("com.example.").size());
        if (std::find(uninstalled.begin(), uninstalled.end(), name) != uninstalled.end()) return std::nullopt;
        return startEntry(name);
    };

    StartPageLists lists() { return StartMenuLists::make(store, resolve); }
    platform::Menu menuFor(const std::string& name, std::optional<StartGroup> group = std::nullopt) {
        return StartMenuActions::appContextMenu(startEntry(name), group, store, model);
    }
    // Runs an item as a click would, so a missing or disabled item fails the test. The assertions
    // return from this function only; the caller goes on without the handler having run.
    static void choose(const platform::Menu& menu, std::vector<std::string_view> path) {
        const platform::MenuItem* item = menu.find(path);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->enabled);
        item->handler();
    }
};

TEST_F(StartListsTest, PinnedListsADockApplicationOnceAtItsDockPlaceAndLeavesOutWhatDoesNotResolve) {
    dock = {startPin("Music"), startPin("Notes")};
    store.setStartPins({startPin("Notes"), startPin("Gone"), startPin("Safari")});
    // The vector was changed behind the store's back, so it has to refresh before the lists are
    // read.
    store.refreshDockApps();
    uninstalled = {"Gone"};
    // Notes is both in the Dock and pinned, yet appears once, in its Dock position. Of the
    // remaining pins Gone does not resolve, which leaves Safari after the Dock applications.
    EXPECT_EQ(namesOf(lists().pinned), (Ids{"Music", "Notes", "Safari"}));
    EXPECT_EQ(store.startPins().size(), 3u) << "the unresolved pin stays stored";

    // Unpin from Start on a Dock application hides it from Start only; Pin to Start brings it
    // back at its Dock place without a Start pin.
    choose(menuFor("Music"), {"Unpin from Start"});
    EXPECT_EQ(namesOf(lists().pinned), (Ids{"Notes", "Safari"}));
    EXPECT_EQ(dock.size(), 2u);
    // The second entry is the Start toggle, and its title follows whether the application is
    // currently shown on Start.
    EXPECT_EQ(menuFor("Music").items[1].title, "Pin to Start");
    choose(menuFor("Music"), {"Pin to Start"});
    EXPECT_EQ(namesOf(lists().pinned), (Ids{"Music", "Notes", "Safari"}));
    // Still Notes, Gone and Safari. A fourth pin would mean that showing Music again had stored a
    // pin for it instead of just lifting the hiding.
    EXPECT_EQ(store.startPins().size(), 3u);
}

TEST_F(StartListsTest, RecentShowsTheFirstSixThatResolve) {
    struct Case {
        const char* name;
        Ids recent;
        Ids gone;
        Ids shown;
    };
    const Case cases[] = {
        {"eight: the first six", {"A", "B", "C", "D", "E", "F", "G", "H"}, {}, {"A", "B", "C", "D", "E", "F"}},
        {"the third gone: the next moves up", {"A", "B", "C", "D", "E", "F", "G"}, {"C"}, {"A", "B", "D", "E", "F", "G"}},
        {"none resolves", {"A", "B"}, {"A", "B"}, {}},
    };
    // The limit of six is applied after resolving. In the second case seven ids lose C and all six
    // others are shown; cutting to six first would leave only five.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ids ids;
        for (const auto& n : c.recent) ids.push_back("com.example." + n);
        store.setRecentApps(ids);
        uninstalled = c.gone;
        EXPECT_EQ(namesOf(lists().recent), c.shown);
    }
}

TEST_F(StartListsTest, GroupsKeepTheirPlaceAndOnlyTheirResolvedMembers) {
    const auto work = store.newStartGroup(startPin("Mail"));
    const auto games = store.newStartGroup(startPin("Chess"));
    store.addAppToStartGroup(startPin("Gone"), *games);
    // Chess is the only other member of the second group, so that group is left with nothing to
    // show while the first keeps Mail.
    uninstalled = {"Gone", "Chess"};
    const auto l = lists();
    ASSERT_EQ(l.groups.size(), 2u);
    EXPECT_EQ(l.groups[0].group.id, *work);
    // The index is the group's position in the store, and a group without resolved entries still
    // takes up its place.
    EXPECT_EQ(l.groups[1].index, 1u);
    EXPECT_EQ(namesOf(l.groups[0].entries), (Ids{"Mail"}));
    EXPECT_TRUE(l.groups[1].entries.empty()) << "no member resolves: the page shows the hint";
    EXPECT_EQ(l.groups[1].group.apps.size(), 2u) << "the collapsed count counts them all";
}

TEST_F(StartListsTest, TheApplicationMenuOffersWhatTheEntryAndItsGroupAllow) {
    const auto one = store.newStartGroup(startPin("Mail"));
    const auto three = store.newStartGroup(startPin("Safari"));
    store.addAppToStartGroup(startPin("Notes"), *three);
    store.addAppToStartGroup(startPin("Music"), *three);
    // These are copies. The moves further down change the store but not solo and trio, which keep
    // the original order.
    const StartGroup solo = store.startGroups()[0], trio = store.startGroups()[1];
    // This pins to the taskbar, not to Start, which is why the menu for Notes offers "Pin to
    // Start" together with "Unpin from taskbar".
    store.pin(startPin("Notes"));

    const Ids all = {"Open", "Pin to Start", "Add to group", "Pin to taskbar", "Show in Finder"};
    EXPECT_EQ(titlesOf(menuFor("Mail").items), all) << "outside a group: no moves";
    EXPECT_EQ(titlesOf(menuFor("Notes", trio).items), (Ids{"Open", "Pin to Start", "Add to group", "Move Left",
                                                           "Move Right", "Remove from Group", "Unpin from taskbar",
                                                           "Show in Finder"}));

    // Pins and groups are kept by bundle identifier. Without one, even an entry opened inside a
    // group keeps only the two actions that work from the application itself.
    AppEntry bare = startEntry("Tool");
    bare.bundleID.reset();
    EXPECT_EQ(titlesOf(StartMenuActions::appContextMenu(bare, trio, store, model).items), (Ids{"Open", "Show in Finder"}));

    struct Move {
        const char* name;
        const StartGroup& group;
        const char* app;
        bool left, right;
    };
    // The trio is stored as Safari, Notes, Music, so the place decides the flags: index 0 cannot
    // go left and index 2 cannot go right. An application that is not in the group counts as index
    // 0, so it gets the same flags as Safari.
    const Move moves[] = {
        {"a group of one", solo, "Mail", false, false},
        {"first of three", trio, "Safari", false, true},
        {"middle", trio, "Notes", true, true},
        {"last", trio, "Music", true, false},
        {"not in the group: the first place", trio, "Chess", false, true},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        const auto menu = menuFor(m.app, m.group);
        EXPECT_EQ(menu.find({"Move Left"})->enabled, m.left);
        EXPECT_EQ(menu.find({"Move Right"})->enabled, m.right);
    }

    // Notes goes from index 1 to index 2, giving Safari, Music, Notes.
    choose(menuFor("Notes", trio), {"Move Right"});
    EXPECT_EQ(store.startGroups()[1].apps[2].bundleID, "com.example.Notes");
    // The group is read again because trio still holds the order from before the move.
    choose(menuFor("Notes", store.startGroups()[1]), {"Remove from Group"});
    EXPECT_EQ(store.startGroups()[1].apps.size(), 2u);
    choose(menuFor("Notes"), {"Unpin from taskbar"});
    EXPECT_FALSE(store.isPinned("com.example.Notes"));
    std::vector<std::string> asked;
    // Unpinning above changed the store without any callback, whereas pinning, opening and
    // revealing are handed to the model's callbacks. They are recorded in one list so that their
    // order is checked too.
    model.onPinToTaskbar = [&](const AppEntry& e) { asked.push_back(e.name); };
    model.onLaunch = [&](const AppEntry& e) { asked.push_back("open " + e.name); };
    model.onRevealInFinder = [&](const AppEntry& e) { asked.push_back("reveal " + e.name); };
    choose(menuFor("Notes"), {"Pin to taskbar"});
    choose(menuFor("Notes"), {"Open"});
    choose(menuFor("Notes"), {"Show in Finder"});
    EXPECT_EQ(asked, (Ids{"Notes", "open Notes", "reveal Notes"}));
    (void)one;
}

TEST_F(StartListsTest, AddToGroupMovesBetweenGroupsAndNewGroupStartsItsRenaming) {
    EXPECT_EQ(titlesOf(menuFor("Mail").find({"Add to group"})->submenu), (Ids{"New Group"})) << "no separator";

    choose(menuFor("Mail"), {"Add to group", "New Group"});
    ASSERT_EQ(store.startGroups().size(), 1u);
    const StartGroup first = store.startGroups()[0];
    EXPECT_EQ(first.name, "Group");
    // The new group goes straight into renaming, with the name field filled from the default name
    // it was given.
    EXPECT_EQ(model.renamingGroup.get(), first.id);
    EXPECT_EQ(model.groupName.get(), "Group");

    choose(menuFor("Safari"), {"Add to group", "New Group"});
    EXPECT_EQ(store.startGroups()[1].name, "Group 2");
    EXPECT_EQ(model.groupName.get(), "Group 2");

    // The submenu is copied out of a temporary menu, so its handlers can still be run after that
    // menu is gone.
    const auto submenu = menuFor("Mail").find({"Add to group"})->submenu;
    EXPECT_EQ(titlesOf(submenu), (Ids{"Group", "Group 2", "-", "New Group"}));
    EXPECT_FALSE(submenu[0].enabled) << "the group holding it";
    EXPECT_TRUE(submenu[1].enabled);
    // An application belongs to one group at a time: Mail leaves the first group, which stays in
    // place empty, and joins Safari in the second.
    submenu[1].handler();
    EXPECT_TRUE(store.startGroups()[0].apps.empty());
    EXPECT_EQ(store.startGroups()[1].apps.size(), 2u);

    while (store.startGroups().size() < 12) store.newStartGroup();
    // Twelve groups is the limit, and the menu shows it by disabling the item.
    EXPECT_FALSE(menuFor("Mail").find({"Add to group", "New Group"})->enabled);
    // The earlier "New Group" left a renaming in progress. It is cleared so that the last check
    // can tell a refused creation from a leftover value. The call goes directly to createGroup
    // because the disabled item cannot be chosen.
    model.renamingGroup.set(std::nullopt);
    StartMenuActions::createGroup(startPin("Mail"), store, model);
    EXPECT_FALSE(model.renamingGroup.get()) << "refused: no renaming";
}

TEST_F(StartListsTest, TheGroupOptionsMoveTheGroupAndRenameFromTheStoredName) {
    for (int i = 0; i < 3; ++i) store.newStartGroup();
    store.renameStartGroup(store.startGroups()[0].id, "Work");
    // A snapshot taken after the renaming, so groups[0] is "Work" and keeps its id when the stored
    // order changes.
    const auto groups = store.startGroups();
    struct Case {
        size_t index;
        bool up, down;
    };
    // With three groups, index 0 has nothing above it and index 2 nothing below it.
    for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.index);
        const auto menu = StartMenuActions::groupMenu(groups[c.index], c.index, store, model);
        EXPECT_EQ(titlesOf(menu.items), (Ids{"Rename Group", "Move Group Up", "Move Group Down", "-", "Delete Group"}));
        EXPECT_EQ(menu.items[1].enabled, c.up);
        EXPECT_EQ(menu.items[2].enabled, c.down);
    }
    choose(StartMenuActions::groupMenu(groups[0], 0, store, model), {"Move Group Down"});
    EXPECT_EQ(store.startGroups()[1].name, "Work");
    // Work now stands at index 1, so the snapshot is passed with its new index while its id still
    // finds the group.
    choose(StartMenuActions::groupMenu(groups[0], 1, store, model), {"Rename Group"});
    EXPECT_EQ(model.groupName.get(), "Work");
    EXPECT_EQ(model.renamingGroup.get(), groups[0].id);
    choose(StartMenuActions::groupMenu(groups[0], 1, store, model), {"Delete Group"});
    EXPECT_EQ(store.startGroups().size(), 2u);
}

}  // namespace
}  // namespace tamsel::test
