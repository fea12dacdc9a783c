/*
 * Checks how settings, pins, Start groups, launch history and shortcuts are loaded from the user
 * defaults and saved back. A test puts values into the defaults, builds a store over them with
 * makeStore, and compares what the store says with what is stored. Writes are recorded apart:
 * loadWrites has the keys written while the last store was built, recording.writes those written
 * since, which tells an upgrade from an ordinary save. Building another store over the same
 * defaults plays the next start of the program. Notices sent by the store collect in changes.
 */
#include <gtest/gtest.h>

#include "app/shell/HotkeyAction.h"
#include "app/shell/StoredDefaults.h"
#include "core/Json.h"
#include "core/Localization.h"
#include "tests/app/shell/StoreFixture.h"

using namespace tamsel;
using namespace tamsel::test;
using platform::PropertyValue;
using Ids = std::vector<std::string>;

namespace {

// Keeps the order of the enumeration. The list of known shortcuts is compared with it element by
// element, so the order counts there, unlike in the set of enabled ones.
std::vector<std::string> allHotkeyIDs() {
    std::vector<std::string> ids;
    for (const auto action : allCases<HotkeyAction>()) ids.emplace_back(toString(action));
    return ids;
}

PropertyValue stringArray(const std::vector<std::string>& strings) {
    return PropertyValue::Array(strings.begin(), strings.end());
}

// An absent key gives an empty list. An element that is not a string becomes "?" instead of being
// dropped, so a comparison with the expected list fails visibly.
std::vector<std::string> storedStrings(const platform::UserDefaults& defaults, const std::string& key) {
    std::vector<std::string> strings;
    for (const auto& element : defaults.array(key).value.value_or(PropertyValue::Array{}))
        strings.push_back(element.asString().value_or("?"));
    return strings;
}

// Stores settings in the form the store reads: JSON text held as data under its settings key. A
// test can so prepare what an earlier run would have left.
void storeSettings(platform::UserDefaults& defaults, const TaskbarSettings& settings) {
    defaults.set(SettingsStore::settingsKey, jsonData(DefaultsJson::encode(settings.toJson())));
}

// StoreTest does not derive from the test class, so a test can also create one as a local variable
// and give each case of a table its own defaults.
struct SettingsStoreTest : ::testing::Test, StoreTest {};

}  // namespace

TEST_F(SettingsStoreTest, FirstLoadEnablesEveryShortcutMarksTheUpgradesAndWritesNoPins) {
    const auto store = makeStore();

    const auto all = allHotkeyIDs();
    EXPECT_EQ(store->enabledHotkeys(), std::set<std::string>(all.begin(), all.end()));
    EXPECT_EQ(storedStrings(defaults, "hotkeys.known.v1"), allHotkeyIDs());
    // The settings are saved once, by the first upgrade; the pins and shortcuts stay unwritten.
    EXPECT_EQ(loadWrites, (Ids{"hotkeys.known.v1", "taskbar.remoteAppsAdded.v1", "taskbar.settings.v1",
                               "taskbar.windowMenuDefaultOn.v1", "taskbar.dockMenuPrefetch.v1",
                               "taskbar.dockMenuDefaultOff.v1"}));
    // The marks are set even though fresh settings gave the upgrades nothing to change. Without
    // them the upgrades would run at a later start and override what the user had chosen by then.
    for (const char* mark : {"taskbar.remoteAppsAdded.v1", "taskbar.windowMenuDefaultOn.v1",
                             "taskbar.dockMenuPrefetch.v1", "taskbar.dockMenuDefaultOff.v1"})
        EXPECT_EQ(defaults.boolValue(mark).value, true) << mark;
    EXPECT_EQ(store->settings(), TaskbarSettings{});
    EXPECT_EQ(TaskbarSettings::fromJson(*storedJson(defaults, "taskbar.settings.v1")), TaskbarSettings{});

    // These pins come from the built-in defaults and live in memory only; as the writes above
    // show, loading does not store them.
    EXPECT_EQ(store->pinned(), (std::vector<PinnedApp>{
                                   {"com.apple.finder", "/System/Library/CoreServices/Finder.app", "Finder"},
                                   {"com.apple.Safari", "/Applications/Safari.app", "Safari"}}));
    // The built-in scenario has every application of the list but the maker's two.
    EXPECT_EQ(idsOf(store->startPins()),
              (Ids{"com.apple.Safari", "com.google.Chrome", "com.apple.mail", "com.apple.iCal", "com.apple.Notes",
                   "com.apple.Photos", "com.apple.Music", "com.apple.AppStore", "com.apple.systempreferences",
                   "com.apple.calculator", "com.apple.TextEdit", "com.apple.Terminal", "com.apple.finder"}));
    EXPECT_EQ(store->startPins()[1], (PinnedApp{"com.google.Chrome", "/Applications/Google Chrome.app", "Google Chrome"}));
    EXPECT_TRUE(store->startShowsDockApps());
    EXPECT_FALSE(store->safeModeForced());
    EXPECT_TRUE(store->startGroups().empty());
    EXPECT_TRUE(changes.empty());

    // The next start finds the marks: only the list of offered shortcuts is written again.
    makeStore();
    EXPECT_EQ(loadWrites, (Ids{"hotkeys.known.v1"}));
}

TEST_F(SettingsStoreTest, ShortcutsNeverOfferedStartOnAndSwitchedOffOnesStayOff) {
    auto allBut = [](const std::string& missing) {
        auto ids = allHotkeyIDs();
        std::erase(ids, missing);
        return ids;
    };
    struct Case {
        const char* name;
        std::vector<std::string> enabled;
        // The shortcuts already offered when the enabled ones were saved. One missing here is new
        // and starts on; one listed here but not enabled was switched off and stays off. In the
        // last case focusTaskbar is missing, so it joins startMenu, while showDesktop stays off.
        // With no list at all, some shortcuts such as showDesktop and slot2 still count as offered
        // before, and others such as minimizeAll as new.
        std::optional<std::vector<std::string>> known;
        Ids on, off;
        // Whether loading has to write the enabled shortcuts, which it does only when it added
        // some.
        bool saved;
    } cases[] = {
        {"before the known list", {"startMenu", "slot1"}, std::nullopt,
         {"startMenu", "slot1", "minimizeAll", "snapLeft", "taskManagerForwardDelete", "focusTaskbar"},
         {"showDesktop", "slot2", "slot9"}, true},
        {"all offered", allBut("focusTaskbar"), allHotkeyIDs(), {"startMenu", "moveToNextDisplay"}, {"focusTaskbar"}, false},
        {"one new shortcut", {"startMenu"}, allBut("focusTaskbar"), {"startMenu", "focusTaskbar"}, {"showDesktop", "minimizeAll"}, true},
    };
    for (const auto& c : cases) {
        StoreTest t;
        t.defaults.set("hotkeys.enabled.v1", stringArray(c.enabled));
        if (c.known) t.defaults.set("hotkeys.known.v1", stringArray(*c.known));
        const auto store = t.makeStore();

        for (const auto& id : c.on) EXPECT_TRUE(store->enabledHotkeys().contains(id)) << c.name << ": " << id;
        for (const auto& id : c.off) EXPECT_FALSE(store->enabledHotkeys().contains(id)) << c.name << ": " << id;
        // Saving the added shortcuts is part of loading, so the write shows in loadWrites and not
        // among those made after it.
        EXPECT_EQ(t.recording.writesOf("hotkeys.enabled.v1"), 0u) << c.name;
        EXPECT_EQ(std::count(t.loadWrites.begin(), t.loadWrites.end(), "hotkeys.enabled.v1"), c.saved ? 1 : 0) << c.name;
        const auto stored = storedStrings(t.defaults, "hotkeys.enabled.v1");
        if (c.saved) {
            EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), store->enabledHotkeys()) << c.name;
        }
        EXPECT_EQ(storedStrings(t.defaults, "hotkeys.known.v1"), allHotkeyIDs()) << c.name;
    }
}

TEST_F(SettingsStoreTest, UpgradesMergeOlderSettingsOnceAndNeverAgain) {
    // Settings of a run that left no upgrade marks, so every upgrade still applies to them.
    TaskbarSettings older;
    older.hideTaskbarForApps = {"com.vmware.fusion", "com.example.own", "com.utmapp.UTM"};
    older.windowMenuOnTitleBar = false;
    older.dockMenuItems = false;
    storeSettings(defaults, older);

    auto store = makeStore();
    // The merge keeps the user's entries in their order and appends the defaults that are not
    // there yet. The two that are both stored and default must not appear twice.
    Ids expected = {"com.vmware.fusion", "com.example.own", "com.utmapp.UTM"};
    for (const auto& id : TaskbarSettings::defaultHideTaskbarForApps())
        if (id != "com.vmware.fusion" && id != "com.utmapp.UTM") expected.push_back(id);
    EXPECT_EQ(store->settings().hideTaskbarForApps, expected);
    // Both flags were stored as false; the upgrades turn them on this one time.
    EXPECT_TRUE(store->settings().windowMenuOnTitleBar);
    EXPECT_TRUE(store->settings().dockMenuItems);
    EXPECT_EQ(TaskbarSettings::fromJson(*storedJson(defaults, "taskbar.settings.v1")), store->settings());
    // The upgraded settings are saved but not announced: changes made while loading send no
    // notice.
    EXPECT_TRUE(changes.empty());

    // The user takes them out again; the next start leaves that alone.
    auto edited = store->settings();
    edited.hideTaskbarForApps = {"com.example.own"};
    edited.windowMenuOnTitleBar = false;
    edited.dockMenuItems = false;
    // Goes through an ordinary save. The marks from the first load then keep the second one from
    // merging the default applications in again or turning the flags back on.
    store->setSettings(edited);
    store = makeStore();
    EXPECT_EQ(store->settings(), edited);
    EXPECT_EQ(std::count(loadWrites.begin(), loadWrites.end(), "taskbar.settings.v1"), 0);
}

TEST_F(SettingsStoreTest, SettingsAreSavedAndSentOnlyWhenTheyChange) {
    const auto store = makeStore();
    int publishedCount = 0;
    auto observed = store->published.connect([&] { ++publishedCount; });

    // Equal to what the store holds, so the call ends before saving, sending a notice or
    // publishing.
    store->setSettings(TaskbarSettings{});
    EXPECT_TRUE(recording.writes.empty());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(publishedCount, 0);

    auto changed = store->settings();
    changed.showClock = false;
    store->setSettings(changed);
    EXPECT_EQ(recording.writes, (Ids{"taskbar.settings.v1"}));
    EXPECT_EQ(TaskbarSettings::fromJson(*storedJson(defaults, "taskbar.settings.v1")), changed);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, SettingsStore::Change::Kind::settings);
    // The notice carries the settings from before the change, so a receiver can compare them with
    // the current ones and act only on what differs.
    EXPECT_EQ(changes[0].old, TaskbarSettings{});
    EXPECT_EQ(publishedCount, 1);
}

TEST_F(SettingsStoreTest, TaskbarPinsSaveAndReportOnlyRealChanges) {
    const auto store = makeStore();
    store->pin(app("com.apple.Safari"));  // pinned already (under another path): nothing happens
    EXPECT_TRUE(recording.writes.empty());
    EXPECT_TRUE(changes.empty());

    // Position 0 puts the application in front; without a position it goes to the end. Starting
    // from Finder and Safari this gives notes, Finder, Safari, mail.
    store->pin(app("com.example.notes"), 0);
    store->pin(app("com.example.mail"));
    EXPECT_EQ(idsOf(store->pinned()), (Ids{"com.example.notes", "com.apple.finder", "com.apple.Safari", "com.example.mail"}));
    // Moving mail to index 1 gives notes, mail, Finder, Safari, and taking Finder out leaves the
    // three expected below.
    store->movePinned("com.example.mail", 1);
    store->unpin("com.apple.finder");
    store->unpin("com.example.absent");

    const Ids expected = {"com.example.notes", "com.example.mail", "com.apple.Safari"};
    EXPECT_EQ(idsOf(store->pinned()), expected);
    EXPECT_EQ(idsOf(*PinnedApp::listFromJson(*storedJson(defaults, "taskbar.pinned.v1"))), expected);
    // Two pins, one move and one removal make four writes and four notices. Pinning Safari again
    // and removing an application that is not pinned add none.
    EXPECT_EQ(recording.writesOf("taskbar.pinned.v1"), 4u);
    EXPECT_EQ(changes.size(), 4u);
    for (const auto& change : changes) EXPECT_EQ(change.kind, SettingsStore::Change::Kind::pinned);
    // Two applications were pinned, yet the event is counted once.
    EXPECT_EQ(diagnostics.eventCounts(), (std::map<std::string, int64_t>{{"orrin_pinned_app", 1}}));

    EXPECT_TRUE(store->isPinned("com.example.mail"));
    EXPECT_FALSE(store->isPinned("com.apple.finder"));
    // An application without a bundle identifier counts as not pinned.
    EXPECT_FALSE(store->isPinned(std::nullopt));
}

TEST_F(SettingsStoreTest, StartPinsListDockAppsOnceAndTogglingHidesThemRatherThanPinning) {
    // The applications the simulated Dock shows. The store does not read them when it is built,
    // only when refreshDockApps is called, which is why dockApps is empty at first.
    dock = {app("com.apple.Music"), app("com.apple.Notes")};
    defaults.set("startMenu.pinned.v1", jsonData(DefaultsJson::encode(
                                             PinnedApp::listToJson({app("com.apple.Notes"), app("com.apple.Safari")}))));
    const auto store = makeStore();
    EXPECT_TRUE(store->dockApps().empty());
    store->refreshDockApps();
    EXPECT_TRUE(recording.writes.empty());

    // A Start pin that is also a visible Dock application is listed once, at its Dock place.
    EXPECT_EQ(idsOf(store->startMenuPins()), (Ids{"com.apple.Music", "com.apple.Notes", "com.apple.Safari"}));

    // Music is on the Start menu only because the Dock shows it. Toggling it therefore records it
    // as hidden and leaves the list of Start pins alone.
    store->toggleStartPin(app("com.apple.Music"));
    EXPECT_EQ(store->hiddenDockApps(), (Ids{"com.apple.Music"}));
    EXPECT_EQ(idsOf(store->startPins()), (Ids{"com.apple.Notes", "com.apple.Safari"}));
    EXPECT_FALSE(store->isPinnedInStart("com.apple.Music"));

    // The second toggle takes Music off the hidden list again. It returns through the Dock, so no
    // Start pin is created for it.
    store->toggleStartPin(app("com.apple.Music"));
    EXPECT_TRUE(store->hiddenDockApps().empty());
    EXPECT_EQ(idsOf(store->startPins()), (Ids{"com.apple.Notes", "com.apple.Safari"}));
    EXPECT_EQ(idsOf(store->startMenuPins()), (Ids{"com.apple.Music", "com.apple.Notes", "com.apple.Safari"}));

    // Unpinning a Start pin that the Dock also shows takes it out of both.
    store->toggleStartPin(app("com.apple.Notes"));
    EXPECT_EQ(idsOf(store->startPins()), (Ids{"com.apple.Safari"}));
    EXPECT_EQ(store->hiddenDockApps(), (Ids{"com.apple.Notes"}));
    EXPECT_EQ(storedStrings(defaults, "startMenu.hiddenDockApps.v1"), (Ids{"com.apple.Notes"}));

    // Without the Dock's applications, toggling pins at the end.
    store->setStartShowsDockApps(false);
    store->toggleStartPin(app("com.apple.Music"));
    EXPECT_EQ(idsOf(store->startPins()), (Ids{"com.apple.Safari", "com.apple.Music"}));
    EXPECT_EQ(idsOf(*PinnedApp::listFromJson(*storedJson(defaults, "startMenu.pinned.v1"))),
              (Ids{"com.apple.Safari", "com.apple.Music"}));
    EXPECT_EQ(defaults.boolValue("startMenu.dockApps.v1").value, false);
    // Edits of the Start menu are saved without a change notice, unlike those of the taskbar pins.
    EXPECT_TRUE(changes.empty());
}

TEST_F(SettingsStoreTest, StartGroupsAreNamedInTurnMoveTheirMembersAndStopAtTwelve) {
    auto store = makeStore();
    const auto first = store->newStartGroup();
    const auto second = store->newStartGroup(app("com.apple.Notes"));
    // An application belongs to one group at most: creating the third group with Notes takes it
    // out of the second, which stays behind empty.
    const auto third = store->newStartGroup(app("com.apple.Notes"));
    ASSERT_TRUE(first && second && third);

    // May refer into the store, so it must not be read after the store is replaced further down.
    const auto& groups = store->startGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, "Group");
    EXPECT_EQ(groups[1].name, "Group 2");
    EXPECT_EQ(groups[2].name, "Group 3");
    EXPECT_TRUE(groups[1].apps.empty());
    EXPECT_EQ(idsOf(groups[2].apps), (Ids{"com.apple.Notes"}));
    EXPECT_EQ(groups[2].id, *third);
    // The ids come from the platform, in its fixed sequence on the simulated Mac.
    EXPECT_EQ(first->string(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(third->string(), "00000000-0000-4000-8000-000000000003");

    // The new name is stored without the spaces and line break around it. Moving the third group
    // up by one gives first, third, second; deleting the second leaves first and third, the order
    // expected after reading back.
    store->renameStartGroup(*first, "  Work \n");
    store->moveStartGroup(*third, -1);
    store->addAppToStartGroup(app("com.apple.Safari"), *third);
    store->setStartGroupCollapsed(*third, true);
    store->deleteStartGroup(*second);
    store = makeStore();  // read back from the defaults
    ASSERT_EQ(store->startGroups().size(), 2u);
    EXPECT_EQ(store->startGroups()[0].name, "Work");
    EXPECT_EQ(idsOf(store->startGroups()[1].apps), (Ids{"com.apple.Notes", "com.apple.Safari"}));
    EXPECT_TRUE(store->startGroups()[1].isCollapsed);

    while (store->startGroups().size() < 12) ASSERT_TRUE(store->newStartGroup());
    recording.writes.clear();
    // At twelve groups the call returns nothing and writes nothing. Safari also stays in the group
    // it was in, because the limit stops the call before any move is saved.
    EXPECT_FALSE(store->newStartGroup(app("com.apple.Safari")));
    EXPECT_EQ(store->startGroups().size(), 12u);
    EXPECT_TRUE(recording.writes.empty());

    // A name of blanks only is shown as the default "Group"; any other name is shown without the
    // blanks around it.
    StartGroup unnamed;
    unnamed.name = " \t";
    EXPECT_EQ(store->startGroupName(unnamed), "Group");
    unnamed.name = " Games ";
    EXPECT_EQ(store->startGroupName(unnamed), "Games");
}

TEST_F(SettingsStoreTest, LaunchesKeepRecentAppsAndCountsUntilTheHistoryIsCleared) {
    const auto store = makeStore();
    store->recordLaunch("com.a");
    store->recordLaunch("com.a");  // already first: the list stays, is saved again and counted
    EXPECT_EQ(store->recentApps(), (Ids{"com.a"}));
    // Unlike a switch of applications, a launch saves the list at once, so both writes are there
    // without time passing.
    EXPECT_EQ(recording.writesOf("startMenu.recent.v1"), 2u);
    EXPECT_EQ(store->launchCounts(), (std::map<std::string, int64_t>{{"com.a", 2}}));

    recording.writes.clear();
    store->noteRecentApp("com.a");
    EXPECT_TRUE(recording.writes.empty());
    // Twelve new applications fill the list, newest first, and push out "com.a".
    for (int i = 1; i <= 12; ++i) store->noteRecentApp("com.n" + std::to_string(i));
    EXPECT_EQ(store->recentApps().size(), 12u);
    EXPECT_EQ(store->recentApps().front(), "com.n12");
    EXPECT_EQ(store->recentApps().back(), "com.n1");  // "com.a", the oldest, is gone
    // Switching applications saves once, a while after the last switch.
    EXPECT_EQ(recording.writesOf("startMenu.recent.v1"), 0u);
    mac.loop.advance(SettingsStore::recentAppsSaveDelay);
    EXPECT_EQ(recording.writesOf("startMenu.recent.v1"), 1u);
    EXPECT_EQ(storedStrings(defaults, "startMenu.recent.v1"), store->recentApps());

    // A save still waiting is made at once when asked, and only once; clearing the history
    // drops it rather than writing the old list back.
    store->noteRecentApp("com.b");
    store->flushPendingWrites();
    EXPECT_EQ(storedStrings(defaults, "startMenu.recent.v1").front(), "com.b");
    mac.loop.advance(SettingsStore::recentAppsSaveDelay);
    // Counted since the list of writes was cleared: one delayed save for the twelve switches and
    // one for the flush. Letting the delay pass afterwards adds no third.
    EXPECT_EQ(recording.writesOf("startMenu.recent.v1"), 2u);
    store->noteRecentApp("com.c");
    store->clearStartHistory();
    mac.loop.advance(SettingsStore::recentAppsSaveDelay);
    EXPECT_TRUE(store->recentApps().empty());
    // Clearing removes both keys from the defaults instead of storing empty values under them.
    EXPECT_FALSE(defaults.object("startMenu.recent.v1"));
    EXPECT_FALSE(defaults.object("startMenu.launchCounts.v1"));
    EXPECT_TRUE(store->launchCounts().empty());
}

TEST_F(SettingsStoreTest, LaunchCountsKeepTheirGoodEntriesAndTheUnreadableOnesAreKeptAside) {
    // Only whole numbers are taken: 3 and 2.0 load as 3 and 2, while the text "many" and 2.5 are
    // left out. One bad entry does not cost the good ones.
    const PropertyValue stored = PropertyValue::Dictionary{{"com.a", 3}, {"com.b", "many"}, {"com.c", 2.0}, {"com.d", 2.5}};
    defaults.set("startMenu.launchCounts.v1", stored);
    const auto store = makeStore();
    EXPECT_EQ(store->launchCounts(), (std::map<std::string, int64_t>{{"com.a", 3}, {"com.c", 2}}));

    store->recordLaunch("com.c");
    EXPECT_EQ(store->launchCounts(), (std::map<std::string, int64_t>{{"com.a", 3}, {"com.c", 3}}));
    // The copy is the complete dictionary as it was before the write, good entries included,
    // because the write itself keeps only the counts that could be read.
    EXPECT_EQ(defaults.object("startMenu.launchCounts.v1.unreadable"), stored);

    // A readable dictionary is simply replaced.
    store->recordLaunch("com.e");
    EXPECT_EQ(defaults.object("startMenu.launchCounts.v1.unreadable"), stored);
    EXPECT_EQ(recording.writesOf("startMenu.launchCounts.v1.unreadable"), 1u);

    // Written past the store, yet the next call sees it: launch counts are read from the defaults
    // each time and not from a copy in the store.
    defaults.set("startMenu.launchCounts.v1", "not a dictionary");
    EXPECT_TRUE(store->launchCounts().empty());
}

TEST_F(SettingsStoreTest, UnreadableValuesLoadAsDefaultsAndAreKeptAsideBeforeTheFirstWrite) {
    // Each value fails in its own way: JSON that breaks off, a pin without a name, text where a
    // flag belongs, and lists with an element that is not a string. A single bad element makes the
    // whole list unreadable.
    const PropertyValue badSettings = jsonData("{\"theme\":");
    const PropertyValue badPins = jsonData(R"([{"bundleID":"com.a","path":"/A.app"}])");
    const PropertyValue badFlag = "yes";
    const PropertyValue badHidden = PropertyValue::Array{"com.a", 7};
    defaults.set("taskbar.settings.v1", badSettings);
    defaults.set("taskbar.pinned.v1", badPins);
    defaults.set("startMenu.dockApps.v1", badFlag);
    defaults.set("startMenu.hiddenDockApps.v1", badHidden);
    defaults.set("startMenu.groups.v1", "not data");
    defaults.set("hotkeys.known.v1", PropertyValue::Array{"startMenu", false});

    const auto store = makeStore();
    EXPECT_EQ(store->settings(), TaskbarSettings{});
    EXPECT_EQ(idsOf(store->pinned()), (Ids{"com.apple.finder", "com.apple.Safari"}));
    EXPECT_TRUE(store->startShowsDockApps());
    EXPECT_TRUE(store->hiddenDockApps().empty());
    EXPECT_TRUE(store->startGroups().empty());

    // The load wrote the offered shortcuts and, in the first upgrade, the settings, after keeping
    // the unreadable values aside.
    EXPECT_EQ(defaults.object("taskbar.settings.v1.unreadable"), badSettings);
    EXPECT_EQ(defaults.object("hotkeys.known.v1.unreadable"), PropertyValue(PropertyValue::Array{"startMenu", false}));
    // The pins are kept aside as they are read; the others wait until their value is first written.
    EXPECT_EQ(defaults.object("taskbar.pinned.v1.unreadable"), badPins);
    EXPECT_FALSE(defaults.object("startMenu.dockApps.v1.unreadable"));
    // The first write to each of these values since the load. It is the moment at which the flag,
    // the hidden applications and the groups are copied aside.
    store->unpin("com.apple.finder");
    store->setStartShowsDockApps(false);
    store->setHiddenDockApps({"com.b"});
    store->newStartGroup();
    EXPECT_EQ(defaults.object("taskbar.pinned.v1.unreadable"), badPins);
    EXPECT_EQ(defaults.object("startMenu.dockApps.v1.unreadable"), badFlag);
    EXPECT_EQ(defaults.object("startMenu.hiddenDockApps.v1.unreadable"), badHidden);
    EXPECT_EQ(defaults.object("startMenu.groups.v1.unreadable"), PropertyValue("not data"));

    // Kept once: a later write does not replace the kept value.
    store->unpin("com.apple.Safari");
    store->newStartGroup();
    // The pins were copied during the load, so their copy is in loadWrites and not among the later
    // writes. The groups were copied by the first newStartGroup, and the second call added no
    // other copy.
    EXPECT_EQ(std::count(loadWrites.begin(), loadWrites.end(), "taskbar.pinned.v1.unreadable"), 1);
    EXPECT_EQ(recording.writesOf("taskbar.pinned.v1.unreadable"), 0u);
    EXPECT_EQ(recording.writesOf("startMenu.groups.v1.unreadable"), 1u);
}

// Pins that cannot be read give way to the defaults at once: they are kept aside and the user
// is warned as they are read, and the next start neither warns again nor keeps another copy.
TEST_F(SettingsStoreTest, UnreadablePinsAreKeptAsideAndWarnedOfAsTheyAreRead) {
    const PropertyValue badPins = jsonData(R"([{"bundleID":"com.a","path":"/A.app"}])");
    // A plain array where data with JSON text is expected, so this one fails by its type and the
    // taskbar pins by their content.
    const PropertyValue badStartPins = PropertyValue::Array{"com.a"};
    defaults.set("taskbar.pinned.v1", badPins);
    defaults.set("startMenu.pinned.v1", badStartPins);
    // Collects the warnings of the whole test so far, so the count after the second load includes
    // those of the first.
    auto warnings = [&] {
        std::vector<std::string> said;
        for (const auto& entry : diagnostics.log.entries)
            if (entry.level == DiagnosticsEntry::Level::warning) said.push_back(entry.message);
        return said;
    };

    auto store = makeStore();
    EXPECT_EQ(idsOf(store->pinned()), (Ids{"com.apple.finder", "com.apple.Safari"}));
    EXPECT_EQ(idsOf(store->startPins()), idsOf(StoredDefaults::defaultStartPins(platform())));
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "unreadable value of taskbar.pinned.v1 kept as taskbar.pinned.v1.unreadable",
                              "unreadable value of startMenu.pinned.v1 kept as startMenu.pinned.v1.unreadable"}));
    EXPECT_EQ(defaults.object("taskbar.pinned.v1.unreadable"), badPins);
    EXPECT_EQ(defaults.object("startMenu.pinned.v1.unreadable"), badStartPins);
    // The unreadable value is moved, not just copied. With the key gone, the next load finds
    // nothing to complain about and uses the default pins quietly.
    EXPECT_FALSE(defaults.object("taskbar.pinned.v1"));
    EXPECT_FALSE(defaults.object("startMenu.pinned.v1"));

    store = makeStore();
    EXPECT_EQ(idsOf(store->pinned()), (Ids{"com.apple.finder", "com.apple.Safari"}));
    EXPECT_EQ(warnings().size(), 2u);
    // A second copy would get this name, with a number after the first one's.
    EXPECT_FALSE(defaults.object("taskbar.pinned.v1.unreadable.2"));
    EXPECT_FALSE(defaults.object("startMenu.pinned.v1.unreadable.2"));
}

TEST_F(SettingsStoreTest, AnUnreadableValueOfALaterRunIsKeptBesideTheOneKeptBefore) {
    const PropertyValue first = jsonData("{\"theme\":");
    const PropertyValue second = jsonData("[1");
    // Must differ from the default settings that an unreadable value loads as. Otherwise
    // setSettings would see no change in the second run, write nothing, and leave the second value
    // where it was.
    TaskbarSettings changed;
    changed.applyTheme(TaskbarTheme::windows7);
    defaults.set("taskbar.settings.v1", first);
    // The store lives for this statement only, which plays one run of the program: load, change,
    // end.
    makeStore()->setSettings(changed);
    defaults.set("taskbar.settings.v1", second);
    makeStore()->setSettings(changed);
    EXPECT_EQ(defaults.object("taskbar.settings.v1.unreadable"), first);
    EXPECT_EQ(defaults.object("taskbar.settings.v1.unreadable.2"), second);
}

TEST_F(SettingsStoreTest, TheJSONReaderGivesNothingForWhatItCannotReadAndLeavesItStored) {
    const auto store = makeStore();
    using Numbers = std::vector<int64_t>;
    // Two steps can fail here: decoding the text as JSON, and turning each element into an
    // integer. Either way the result is nothing, never a list with some elements left out.
    auto read = [&](const std::string& key) {
        return store->defaultsDecodeJSON<Numbers>(key, [](std::string_view text, bool&) -> std::optional<Numbers> {
            const auto json = DefaultsJson::decode(text);
            return json ? JsonRead::list(*json, [](const OrderedJson& j) { return JsonRead::integer(j); }) : std::nullopt;
        });
    };
    // The unreadable ones fail at different steps: "bytes" is not valid text, "text" holds good
    // JSON but as a string instead of data, and "other" is good JSON with an element of the wrong
    // type. "empty" must give an empty list, which is not the same as nothing.
    const struct {
        std::string key;
        std::optional<PropertyValue> stored;
        std::optional<Numbers> value;
    } cases[] = {
        {"absent", std::nullopt, std::nullopt},
        {"bytes", jsonData("\xff{"), std::nullopt},
        {"text", PropertyValue("[1]"), std::nullopt},
        {"other", jsonData(R"(["one"])"), std::nullopt},
        {"empty", jsonData("[]"), Numbers{}},
        {"list", jsonData("[1, 2]"), Numbers{1, 2}},
    };
    for (const auto& c : cases) {
        if (c.stored) defaults.set(c.key, *c.stored);
        recording.writes.clear();
        EXPECT_EQ(read(c.key), c.value) << c.key;
        EXPECT_TRUE(recording.writes.empty()) << c.key;
        EXPECT_EQ(defaults.object(c.key), c.stored) << c.key;
    }
    // What could not be read is kept aside before the first write over it; nothing else is.
    for (const auto& c : cases) {
        store->saveJSON(OrderedJson::array(), c.key);
        // The absent key expects no copy either, since its stored value is empty too.
        EXPECT_EQ(defaults.object(c.key + ".unreadable"), c.value ? std::nullopt : c.stored) << c.key;
    }
}

TEST_F(SettingsStoreTest, EveryShortcutAssignmentIsSavedAndSent) {
    const auto store = makeStore();
    // Assigning the same set again still saves and sends a notice, unlike setSettings, which skips
    // an equal value. That makes two writes and two notices below.
    store->setEnabledHotkeys(store->enabledHotkeys());
    store->setEnabledHotkeys({"startMenu", "showDesktop"});
    EXPECT_EQ(recording.writesOf("hotkeys.enabled.v1"), 2u);
    // The set is ordered, so the names are stored alphabetically and not in the order they were
    // given.
    EXPECT_EQ(storedStrings(defaults, "hotkeys.enabled.v1"), (Ids{"showDesktop", "startMenu"}));
    ASSERT_EQ(changes.size(), 2u);
    for (const auto& change : changes) EXPECT_EQ(change.kind, SettingsStore::Change::Kind::hotkeys);

    store->setSafeModeForced(true);
    EXPECT_EQ(defaults.boolValue("advanced.safeMode").value, true);
    EXPECT_TRUE(makeStore()->safeModeForced());
    // Safe mode is saved, and the next store reads it back, but no notice is sent: the count stays
    // at the two shortcut assignments.
    EXPECT_EQ(changes.size(), 2u);
}
