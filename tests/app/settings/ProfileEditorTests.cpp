/*
 * Drives a ProfileEditor over a simulated Mac and checks both the card it shows and the profile it
 * hands back. Tests find a control by its label, fire its callback and look at the card again,
 * since each look builds a new one. Edits stay in the editor's own profile until Save passes it to
 * a callback that fills saved; Cancel just raises a flag. The expected texts, indexes and minutes
 * pin down how the editor orders its lists, keeps stored things that are no longer present and
 * converts times of day.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/ProfileEditor.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SettingsContentLookup.h"
#include "tests/support/SimFixture.h"

namespace tamsel {
namespace {

// Mail and Notes run; Helper is an accessory and never offered.
const char* const editorDesk = R"({
  "displays": [{"id": 1, "uuid": "U1", "name": "Built-in", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app"},
    {"bundleID": "com.example.Notes", "name": "Notes", "path": "/Applications/Notes.app"},
    {"bundleID": "com.example.Helper", "name": "Helper", "path": "/Applications/Helper.app", "policy": "accessory"}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Notes", "name": "Notes"},
    {"pid": 502, "bundleID": "com.example.Mail", "name": "Mail"},
    {"pid": 503, "bundleID": "com.example.Helper", "name": "Helper"}
  ]
})";

class ProfileEditorTest : public ::testing::Test {
public:
    // Declared first because the members below are built from its platform; reverse destruction
    // also makes it outlive them.
    sim::SimMac mac{test::scenario(editorDesk)};
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    IconCache icons{*mac.platform().icons};
    const std::vector<PinnedApp> pins{{"com.example.Mail", "/Applications/Mail.app", "Mail"},
                                      {"com.example.Notes", "/Applications/Notes.app", "Notes"}};
    // The editor gets this list and not the scenario's single display, so the pickers have a main
    // display, D1, and a second one, D2.
    const std::vector<DisplayArea> displays{{"D1", "Built-in", true, {}, {}}, {"D2", "Studio", false, {}, {}}};
    std::unique_ptr<ProfileEditor> editor;
    // Empty until Save is pressed. open() does not clear it, so after another open() it holds the
    // earlier result until the next Save.
    std::optional<TaskbarProfile> saved;
    bool cancelled = false;

    // Replaces the editor, so references to the previous one are dead afterwards. The profile
    // comes in by value: later changes to a test's local copy do not reach the editor, and the
    // local copy can serve as the expected value.
    ProfileEditor& open(TaskbarProfile profile = named("Desk"), std::vector<WorkspaceSnapshot> workspaces = {}) {
        editor = std::make_unique<ProfileEditor>(
            ProfileEditor::Services{mac.platform(), store, icons}, std::move(profile), std::move(workspaces), displays,
            pins, [this](const TaskbarProfile& p) { saved = p; }, [this] { cancelled = true; });
        return *editor;
    }
    static TaskbarProfile named(std::string name) {
        TaskbarProfile profile;
        profile.id = Uuid::random();
        profile.name = std::move(name);
        return profile;
    }
    SettingsPageContent shown() {
        SettingsPageContent page;
        page.cards.push_back(editor->card());
        return page;
    }
    // The page sits in a static so that the returned reference outlives the call. The next call
    // overwrites it, so hold no reference across a second look-up; firing a callback in the same
    // expression is fine.
    const SettingsControl& control(std::string_view label) {
        static SettingsPageContent last;
        last = shown();
        return test::controlOn(last, label);
    }
    std::vector<std::string> options(std::string_view label) {
        std::vector<std::string> titles;
        for (const auto& option : control(label).options) titles.push_back(option.title);
        return titles;
    }
    bool hinted() { return shown().control("Choose at least one condition.") != nullptr; }
    // The From and To pickers as they show.
    std::pair<std::pair<int, int>, std::pair<int, int>> times() {
        // Copies: every look rebuilds the page, and with it the controls.
        const SettingsControl from = control("From");
        const SettingsControl to = control("To");
        return {{from.hour, from.minute}, {to.hour, to.minute}};
    }
};

// Whether a profile sets pins depends on its optional list being present, not on the list's
// length. Turning the toggle on copies the current pins in; turning it off removes the list, so
// the saved profile has none instead of an empty one.
TEST_F(ProfileEditorTest, PinsFollowTheToggleAndOffSavesNone) {
    TaskbarProfile profile = named("Desk");
    open(profile);
    EXPECT_FALSE(control("Set the pinned apps").on);
    EXPECT_FALSE(shown().control("Use Current Pins"));

    control("Set the pinned apps").onToggle(true);
    EXPECT_EQ(editor->profile.pinned, pins);
    // Kept in a local because row points into it.
    const auto page = shown();
    const SettingsControl* row = nullptr;
    for (const auto& c : page.cards[0].content)
        if (c.kind == SettingsControl::Kind::row && !c.children.empty() && c.children[0].kind == SettingsControl::Kind::icon)
            row = &c;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->spacing, 4);
    EXPECT_EQ(row->children[0].toolTip, "Mail");
    EXPECT_EQ(row->children[1].toolTip, "Notes");
    EXPECT_EQ(row->children[0].image.name, "/Applications/Mail.app");
    EXPECT_EQ(row->children.back().label, "Use Current Pins");

    control("Set the pinned apps").onToggle(false);
    control("Save").onPress();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->pinned);
}

// The profile starts with pins, switching and a trigger, so the final comparison of the whole
// profile catches a button that touches more than the settings.
TEST_F(ProfileEditorTest, UsingTheCurrentSettingsChangesOnlyTheSettings) {
    TaskbarProfile profile = named("Desk");
    profile.pinned = std::vector<PinnedApp>{pins[1]};
    profile.autoSwitch = true;
    profile.trigger.power = PowerCondition::adapter;
    open(profile);
    TaskbarSettings current = store.settings();
    current.theme = TaskbarTheme::windows7;
    current.edge = TaskbarEdge::left;
    current.displayMode = DisplayMode::allDisplays;
    store.setSettings(current);
    // The store has already changed, yet the summary still describes the profile: nothing is taken
    // over before the button is pressed.
    EXPECT_TRUE(shown().control("Modern · Bottom · Large"));

    control("Use the Current Taskbar Settings").onPress();
    EXPECT_TRUE(shown().control("Glass · Left · Large · every display"));
    TaskbarProfile expected = profile;
    expected.settings = ProfileSettings(current);
    EXPECT_EQ(editor->profile, expected);
}

// The hint needs both the switch on and an empty trigger. Each case sets a single condition, which
// must be enough to remove the hint.
TEST_F(ProfileEditorTest, ConditionsAreDisabledWhileOffAndTheHintShowsOnlyWhileOnWithoutOne) {
    open();
    for (const char* label : {"Displays", "Connected display", "Power", "App running", "Only at certain times"}) {
        EXPECT_FALSE(control(label).enabled) << label;
        EXPECT_EQ(control(label).width, 360) << label;
    }
    EXPECT_FALSE(hinted());
    control("Switch to this profile automatically").onToggle(true);
    EXPECT_TRUE(control("Power").enabled);
    EXPECT_TRUE(hinted());

    struct Case {
        const char* name;
        std::function<void(ProfileEditor&)> set;
    };
    const std::vector<Case> cases = {
        {"display count", [](ProfileEditor& e) { e.chooseDisplayCount(DisplayCountCondition::multiple); }},
        {"display", [](ProfileEditor& e) { e.chooseDisplay("D2"); }},
        {"power", [](ProfileEditor& e) { e.choosePower(PowerCondition::battery); }},
        {"app", [](ProfileEditor& e) { e.chooseApp("com.example.Mail"); }},
        {"hours", [](ProfileEditor& e) { e.setHoursOn(true); }},
    };
    for (const auto& c : cases) {
        // Without this reset the condition from the previous case would already hide the hint.
        // Switching stays on, as it is not part of the trigger.
        editor->profile.trigger = {};
        c.set(*editor);
        EXPECT_FALSE(hinted()) << c.name;
    }
    // A hint only: saving goes through.
    editor->profile.trigger = {};
    control("Save").onPress();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->autoSwitch);
}

// A stored display that is not connected keeps its entry, so the picker can still show what the
// profile holds. It comes after Any (0), Built-in (1) and Studio (2), hence index 3.
TEST_F(ProfileEditorTest, DisplaysListTheConnectedOnesThenAStoredOneNotConnected) {
    TaskbarProfile gone = named("Gone");
    gone.trigger.display = DisplayHint{"D9", "Projector", false};
    open(gone);
    EXPECT_EQ(options("Connected display"),
              (std::vector<std::string>{"Any", "Built-in", "Studio", "Projector (not connected)"}));
    EXPECT_EQ(control("Connected display").selected, 3u);

    // A connected display is listed once, under its current name.
    TaskbarProfile renamed = named("Renamed");
    // D2 matches by identifier although the stored name differs, so no fourth entry appears.
    renamed.trigger.display = DisplayHint{"D2", "Old name", false};
    open(renamed);
    EXPECT_EQ(options("Connected display"), (std::vector<std::string>{"Any", "Built-in", "Studio"}));
    EXPECT_EQ(control("Connected display").selected, 2u);
    control("Connected display").onChoose(1);
    EXPECT_EQ(editor->profile.trigger.display, (DisplayHint{"D1", "Built-in", true}));
    control("Connected display").onChoose(0);
    EXPECT_FALSE(editor->profile.trigger.display);
}

// The scenario runs Notes before Mail, yet Mail is expected first, so the picker does not simply
// copy the running order. The stored app that is not running comes last, without the note that a
// missing display gets.
TEST_F(ProfileEditorTest, AppsListTheRunningOnesThenAStoredOneNotRunning) {
    TaskbarProfile profile = named("Music");
    profile.trigger.runningApp = "com.example.Music";
    profile.trigger.runningAppName = "Music";
    open(profile);
    EXPECT_EQ(options("App running"), (std::vector<std::string>{"Any", "Mail", "Notes", "Music"}));
    EXPECT_EQ(control("App running").selected, 3u);

    control("App running").onChoose(2);
    EXPECT_EQ(editor->profile.trigger.runningApp, "com.example.Notes");
    EXPECT_EQ(editor->profile.trigger.runningAppName, "Notes");
    control("App running").onChoose(0);
    EXPECT_FALSE(editor->profile.trigger.runningApp);
    EXPECT_FALSE(editor->profile.trigger.runningAppName);

    // Without a stored name the identifier stands in.
    profile.trigger.runningAppName.reset();
    // The editor worked on its own copy, so the choices above left Music in the local profile;
    // just its name is gone now.
    open(profile);
    EXPECT_EQ(options("App running").back(), "com.example.Music");
}

// Turning the hours off discards the chosen range. Turning them on again therefore starts at 9:00
// to 18:00, not at the 22:00 to 6:00 picked before.
TEST_F(ProfileEditorTest, CertainTimesStartAtNineToSixAndStoreWhatThePickersRead) {
    open();
    control("Switch to this profile automatically").onToggle(true);
    EXPECT_FALSE(shown().control("From"));
    control("Only at certain times").onToggle(true);
    EXPECT_EQ(times(), std::make_pair(std::make_pair(9, 0), std::make_pair(18, 0)));

    control("From").onTime(22, 0);
    control("To").onTime(6, 0);
    EXPECT_EQ(times(), std::make_pair(std::make_pair(22, 0), std::make_pair(6, 0)));
    control("Only at certain times").onToggle(false);
    control("Only at certain times").onToggle(true);
    EXPECT_EQ(times(), std::make_pair(std::make_pair(9, 0), std::make_pair(18, 0)));

    control("From").onTime(22, 0);
    control("To").onTime(6, 0);
    control("Save").onPress();
    ASSERT_TRUE(saved && saved->trigger.hours);
    // Minutes since midnight: 22 * 60 = 1320 and 6 * 60 = 360. An end below the start is kept as
    // it is, for a range across midnight.
    EXPECT_EQ(saved->trigger.hours->start, 1320);
    EXPECT_EQ(saved->trigger.hours->end, 360);
}

// A stored minute carries no date, so the picker has to turn it into a moment of the simulated
// today, where a clock change can skip or repeat it. Fixing the zone to Berlin keeps the results
// independent of the machine that runs the test.
TEST_F(ProfileEditorTest, TimesOnDaylightSavingDaysResolveForwardAndToTheFirst) {
    mac.loop.followTimeZone("Europe/Berlin");
    struct Case {
        const char* name;
        Date today;     // noon UTC of the day
        int minutes;    // stored
        Date expected;  // the picker's date
        int hour, minute;
    };
    const std::vector<Case> cases = {
        // 02:30 does not exist on 30 March 2025: 03:00 CEST (01:00 UTC).
        {"skipped", Date::fromUnix(1743336000), 150, Date::fromUnix(1743296400), 3, 0},
        // 02:30 occurs twice on 26 October 2025: the first is CEST (00:30 UTC).
        {"repeated", Date::fromUnix(1761480000), 150, Date::fromUnix(1761438600), 2, 30},
        {"ordinary", Date::fromUnix(1736164800), 1320, Date::fromUnix(1736197200), 22, 0},
    };
    for (const auto& c : cases) {
        mac.loop.setNow(c.today);
        TaskbarProfile profile = named("Night");
        profile.autoSwitch = true;
        profile.trigger.hours = MinuteRange(c.minutes, 360);
        open(profile);
        EXPECT_EQ(editor->timeDate(ProfileEditor::TimeEnd::from).unixSeconds(), c.expected.unixSeconds()) << c.name;
        EXPECT_EQ(control("From").hour, c.hour) << c.name;
        EXPECT_EQ(control("From").minute, c.minute) << c.name;
        // Read back, only that end changes.
        editor->setTime(ProfileEditor::TimeEnd::from, editor->timeDate(ProfileEditor::TimeEnd::from));
        // The round trip changes the skipped time: 150 shows as 3:00 and is written back as 180.
        // The repeated and ordinary times return the minutes they had.
        EXPECT_EQ(editor->profile.trigger.hours->start, c.hour * 60 + c.minute) << c.name;
        EXPECT_EQ(editor->profile.trigger.hours->end, 360) << c.name;
    }
}

// Trimming stops at the first character that is neither a space nor a tab, so a leading line break
// also keeps the space behind it, and inner spaces stay. A name of spaces alone is stored empty
// and does not hold up Save.
TEST_F(ProfileEditorTest, SaveTrimsSpacesAndTabsButNoLineBreaks) {
    struct Case {
        std::string typed, stored;
    };
    for (const auto& c : {Case{" \tEvening  Desk\t ", "Evening  Desk"}, Case{"\n Desk \t", "\n Desk"},
                          Case{"   ", ""}}) {
        open();
        editor->setName(c.typed);
        control("Save").onPress();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->name, c.stored) << c.typed;
    }
    control("Cancel").onPress();
    EXPECT_TRUE(cancelled);
}

TEST_F(ProfileEditorTest, TheWorkspacePickerOffersNoneThenTheSnapshots) {
    WorkspaceSnapshot desk;
    desk.id = Uuid::random();
    desk.name = "Desk";
    TaskbarProfile profile = named("Work");
    profile.workspaceID = Uuid::random();  // names no saved snapshot
    open(profile, {desk});
    EXPECT_EQ(options("Restore a workspace"), (std::vector<std::string>{"None", "Desk"}));
    // This tests for no choice at all. Index 0, which is None, would fail here: the profile does
    // hold an identifier, but no listed snapshot has it.
    EXPECT_FALSE(control("Restore a workspace").selected);
    control("Restore a workspace").onChoose(1);
    EXPECT_EQ(editor->profile.workspaceID, desk.id);
    control("Restore a workspace").onChoose(0);
    EXPECT_FALSE(editor->profile.workspaceID);
}

}  // namespace
}  // namespace tamsel
