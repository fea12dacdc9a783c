/*
 * Runs the Profiles page on a coordinator's services over a simulated Mac. Tests put profiles into
 * the service, open the page, press controls found in its content, and then check the new content
 * together with what the service or the store holds. Content is a snapshot, so it is fetched again
 * to see the effect of a change. Switching to the fallback profile waits on the simulated loop,
 * whose clock the test moves by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/ProfilesPage.h"
#include "app/settings/SettingsPages.h"
#include "app/shell/AppCoordinator.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SettingsContentLookup.h"
#include "tests/support/SimFixture.h"

namespace tamsel {
namespace {

// Two displays; Mail and Notes run.
const char* const profilesDesk = R"({
  "displays": [
    {"id": 1, "uuid": "U1", "name": "Built-in", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"id": 2, "uuid": "U2", "name": "Studio", "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}],
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app"},
    {"bundleID": "com.example.Notes", "name": "Notes", "path": "/Applications/Notes.app"}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "name": "Mail"},
    {"pid": 502, "bundleID": "com.example.Notes", "name": "Notes"}
  ]
})";

// The Profiles page as the settings window builds it over a coordinator of the built services.
class ProfilesPageTest : public ::testing::Test {
public:
    // The member order matters: the coordinator is built from the platform, diagnostics and
    // factory above it, and the page is built over the coordinator. Reverse destruction drops the
    // signal connection first, then the page, then the coordinator.
    sim::SimMac mac{test::scenario(profilesDesk)};
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator{mac.platform(), diagnostics, factory};
    std::unique_ptr<SettingsPage> built;
    int redraws = 0;
    Signal<>::ScopedConnection redrawn;

    void SetUp() override { coordinator.services().displays().refresh(false); }

    ProfilesPage& open() {
        built = SettingsPages::make(SettingsTab::profiles,
                                    SettingsContext{mac.platform(), diagnostics,
                                                    LanguageEnvironment{{"en", "ko"}, {"en"}, {"en-US"}}},
                                    coordinator);
        redrawn = built->changed.connect([this] { ++redraws; });
        return page();
    }
    // Needs open() first, as built is null until then. The cast to a reference throws
    // std::bad_cast if the factory made another kind of page.
    ProfilesPage& page() { return dynamic_cast<ProfilesPage&>(*built); }
    ProfileServiceSeam& service() { return coordinator.services().profiles(); }
    const ProfileConfig& config() { return service().config.get(); }
    SettingsStore& store() { return coordinator.services().store(); }

    // Saves at once and returns a copy. To change the profile later, a test edits its copy and
    // saves that again; the same id then replaces the stored profile where it stands.
    TaskbarProfile added(const std::string& name, TaskbarTheme theme = TaskbarTheme::windows11) {
        TaskbarProfile profile;
        profile.id = Uuid::random();
        profile.name = name;
        profile.settings.theme = theme;
        service().save(profile);
        return profile;
    }
    // Answers the naming dialog with "Save" and a name.
    void nameNextProfile(std::string name) {
        // Script the answer before pressing the button that opens the dialog. The lambda holds its
        // own copy of the name, so it does not depend on the argument's lifetime.
        mac.alerts.script([name](const platform::Alert&) { return platform::AlertResponse{0, false, name}; });
    }
    static std::vector<std::string> titles(const SettingsPageContent& shown) {
        return test::cardTitles(shown);
    }
    // The rows of the list card, one per profile.
    static std::vector<const SettingsControl*> rows(const SettingsPageContent& shown) {
        // The pointers lead into the content passed in, which must outlive them. A temporary lasts
        // long enough to press a button within one expression, but a list kept in a variable needs
        // its content kept as well.
        std::vector<const SettingsControl*> list;
        for (const auto& control : shown.card("Profiles")->content)
            if (control.kind == SettingsControl::Kind::row) list.push_back(&control);
        return list;
    }
    // Looks inside the row's menu buttons, not at its direct children, and takes the first item
    // with the title. A miss fails the test and returns a static empty control, so the reference
    // stays valid.
    static const SettingsControl& menuItem(const SettingsControl& row, std::string_view title) {
        for (const auto& child : row.children)
            if (child.kind == SettingsControl::Kind::menuButton)
                for (const auto& item : child.children)
                    if (item.label == title) return item;
        ADD_FAILURE() << title;
        static const SettingsControl none;
        return none;
    }
    static const SettingsControl& child(const SettingsControl& row, std::string_view label) {
        for (const auto& c : row.children)
            if (c.label == label) return c;
        ADD_FAILURE() << label;
        static const SettingsControl none;
        return none;
    }
    // Name, summary and switching line of a row.
    static std::vector<std::string> lines(const SettingsControl& row) {
        std::vector<std::string> list;
        for (const auto& c : row.children)
            if (c.kind == SettingsControl::Kind::column)
                for (const auto& line : c.children) list.push_back(line.label);
        return list;
    }
    const SettingsControl& fallbackPicker(const SettingsPageContent& shown) {
        const auto* card = shown.card("When no automatic profile matches");
        EXPECT_TRUE(card);
        static const SettingsControl none;
        // A missing or empty card gives an empty control, so this function never dereferences a
        // null card.
        return card && !card->content.empty() ? card->content.front() : none;
    }
};

// The list card holds just the text and the button, and the fallback card is absent while there is
// no profile to fall back on.
TEST_F(ProfilesPageTest, WithoutProfilesOnlyTheListCardShowsItsEmptyTextAndTheNewButton) {
    const auto shown = open().content();
    EXPECT_EQ(titles(shown), std::vector<std::string>{"Profiles"});
    const auto& content = shown.card("Profiles")->content;
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[0].label, "No profiles yet. Set up the taskbar the way you like it, then save it as a profile.");
    EXPECT_EQ(content[0].color, SettingsColor::secondaryLabel);
    EXPECT_EQ(content[1].label, "New Profile from Current Settings");
    EXPECT_TRUE(shown.card("Profiles")->footer);
}

// A profile made from the current settings counts as in use straight away, without pressing Apply.
// Other rows carry a plain circle and no tool tip.
TEST_F(ProfilesPageTest, TheFirstProfileFromTheDialogIsMarkedInUseAndBringsTheFallbackCard) {
    open();
    nameNextProfile("Desk");
    page().content().control("New Profile from Current Settings")->onPress();
    EXPECT_GT(redraws, 0);

    const auto shown = page().content();
    EXPECT_EQ(titles(shown), (std::vector<std::string>{"Profiles", "When no automatic profile matches"}));
    EXPECT_FALSE(shown.control("No profiles yet. Set up the taskbar the way you like it, then save it as a profile."));
    const auto list = rows(shown);
    ASSERT_EQ(list.size(), 1u);
    const auto& mark = list[0]->children.front();
    EXPECT_EQ(mark.symbol, "checkmark.circle.fill");
    EXPECT_EQ(mark.symbolColor, SettingsColor::accent);
    EXPECT_EQ(mark.toolTip, "In use");
    EXPECT_EQ(lines(*list[0]), (std::vector<std::string>{"Desk", "Modern · Bottom · Large", "Switched by hand"}));

    // Option 0 stands for no fallback, so the profile at index n of the list is option n + 1.
    const auto& picker = fallbackPicker(shown);
    EXPECT_EQ(picker.label, "Use");
    EXPECT_EQ(picker.width, 360);
    ASSERT_EQ(picker.options.size(), 2u);
    EXPECT_EQ(picker.options[0].title, "Keep the current settings");
    EXPECT_EQ(picker.options[1].title, "Desk");
    EXPECT_EQ(picker.selected, 0u);
}

// A name of nothing but spaces and tabs is shown as "Profile". Automatic switching without any
// condition reads the same as switching by hand, as there is nothing that could match.
TEST_F(ProfilesPageTest, RowsShowNamesSwitchingLinesAndMovesOnlyWhereTheyCanGo) {
    auto first = added(" \t ");
    first.autoSwitch = true;  // on, yet without a condition
    service().save(first);
    auto second = added("Travel");
    second.autoSwitch = true;
    second.trigger.power = PowerCondition::battery;
    // Minutes since midnight: 1320 / 60 = 22:00 and 360 / 60 = 06:00, a range across midnight.
    second.trigger.hours = MinuteRange(1320, 360);
    service().save(second);
    added("Studio");

    const auto shown = open().content();
    const auto list = rows(shown);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(lines(*list[0])[0], "Profile");
    EXPECT_EQ(lines(*list[0])[2], "Switched by hand");
    EXPECT_EQ(lines(*list[1])[2], "Automatic: on battery, 22:00–06:00");
    EXPECT_EQ(list[1]->children.front().symbol, "circle");
    EXPECT_EQ(list[1]->children.front().toolTip, "");
    struct Case {
        size_t row;
        bool up, down;
    };
    // The ends of the list decide: row 0 cannot go up and row 2, the last of three, cannot go
    // down.
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        EXPECT_EQ(menuItem(*list[c.row], "Move Up").enabled, c.up) << c.row;
        EXPECT_EQ(menuItem(*list[c.row], "Move Down").enabled, c.down) << c.row;
    }

    // The item belongs to the content fetched before, but pressing it changes the service's list:
    // Studio goes from index 2 to 1 and Travel becomes the last.
    menuItem(*list[2], "Move Up").onPress();
    ASSERT_EQ(config().profiles.size(), 3u);
    EXPECT_EQ(config().profiles[1].name, "Studio");
    EXPECT_EQ(lines(*rows(page().content())[1])[0], "Studio");
}

// A single row is first and last at once, so both limits apply to it.
TEST_F(ProfilesPageTest, OneProfileCanMoveNeitherWay) {
    added("Only");
    const auto shown = open().content();
    const auto list = rows(shown);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_FALSE(menuItem(*list[0], "Move Up").enabled);
    EXPECT_FALSE(menuItem(*list[0], "Move Down").enabled);
}

TEST_F(ProfilesPageTest, ChoosingAFallbackWritesItAndChecksAfterTheDebounce) {
    added("Work", TaskbarTheme::windows10);
    const auto home = added("Home", TaskbarTheme::windowsXP);
    open();
    // Option 1 is Work and option 2 is Home. The choice is stored at once, while applying the
    // profile waits for the check.
    fallbackPicker(page().content()).onChoose(2);
    EXPECT_EQ(config().fallbackID, home.id);
    EXPECT_EQ(fallbackPicker(page().content()).selected, 2u);
    // No automatic profile matches, so the check falls back on Home 2 s later.
    mac.loop.advance(1.9);
    EXPECT_NE(store().settings().theme, TaskbarTheme::windowsXP);
    mac.loop.advance(0.2);
    EXPECT_EQ(store().settings().theme, TaskbarTheme::windowsXP);
    EXPECT_EQ(config().activeID, home.id);

    // Deleting the fallback profile shows the first choice again.
    menuItem(*rows(page().content())[1], "Delete").onPress();
    // The fallback goes with its profile, so no identifier is left pointing at a deleted one.
    EXPECT_FALSE(config().fallbackID);
    const auto shown = page().content();
    EXPECT_EQ(fallbackPicker(shown).selected, 0u);
    EXPECT_EQ(fallbackPicker(shown).options.size(), 2u);
    // It was in use: no row is marked now.
    EXPECT_EQ(rows(shown)[0]->children.front().symbol, "circle");

    fallbackPicker(shown).onChoose(1);
    fallbackPicker(page().content()).onChoose(0);
    EXPECT_FALSE(config().fallbackID);
}

// Being in use already must not cut Apply short, because settings and pins can drift afterwards.
// The first press makes Desk active; the test then changes the theme and empties the pins, and the
// second press has to bring both back.
TEST_F(ProfilesPageTest, ApplyOnTheProfileInUseWritesItsSettingsAndPinsAgain) {
    auto desk = added("Desk", TaskbarTheme::windows7);
    desk.pinned = std::vector<PinnedApp>{{"com.example.Notes", "/Applications/Notes.app", "Notes"}};
    service().save(desk);
    open();
    child(*rows(page().content())[0], "Apply").onPress();
    EXPECT_EQ(config().activeID, desk.id);
    EXPECT_EQ(store().settings().theme, TaskbarTheme::windows7);

    TaskbarSettings changed = store().settings();
    changed.theme = TaskbarTheme::windows10;
    store().setSettings(changed);
    store().setPinned({});
    child(*rows(page().content())[0], "Apply").onPress();
    EXPECT_EQ(store().settings().theme, TaskbarTheme::windows7);
    EXPECT_EQ(store().pinned(), *desk.pinned);
}

// The profile starts with one theme and the store has another plus auto-hide, so the update is
// visible in two parts of the summary line.
TEST_F(ProfilesPageTest, UpdateWithCurrentSettingsTakesTheStoresSettings) {
    added("Desk", TaskbarTheme::windows7);
    TaskbarSettings current = store().settings();
    current.theme = TaskbarTheme::windowsXP;
    current.autoHide = true;
    store().setSettings(current);
    open();
    menuItem(*rows(page().content())[0], "Update with Current Settings").onPress();
    EXPECT_EQ(config().profiles[0].settings.theme, TaskbarTheme::windowsXP);
    EXPECT_EQ(lines(*rows(page().content())[0])[1], "Classic · Bottom · Large · auto-hide");
}

// The rows are Work, Home and Spare. Deletion goes from the bottom up, Spare at row 2 and then
// Home at row 1, so the indexes still fit after the first one.
TEST_F(ProfilesPageTest, TheEditorOpensPerProfileAndClosesWhenItsProfileIsDeleted) {
    const auto work = added("Work");
    const auto home = added("Home");
    const auto spare = added("Spare");
    open();
    EXPECT_FALSE(page().content().card("Edit profile"));

    child(*rows(page().content())[0], "Edit").onPress();
    ASSERT_TRUE(page().editor());
    EXPECT_EQ(titles(page().content()).back(), "Edit profile");
    page().editor()->setName("Half typed");
    // The same row keeps the open editor and what was typed.
    child(*rows(page().content())[0], "Edit").onPress();
    EXPECT_EQ(page().editor()->profile.name, "Half typed");
    // Another row gives a fresh one.
    child(*rows(page().content())[1], "Edit").onPress();
    EXPECT_EQ(page().editor()->profile.id, home.id);
    EXPECT_EQ(page().editor()->profile.name, "Home");

    // Deleting another profile leaves it; deleting the edited one closes it.
    menuItem(*rows(page().content())[2], "Delete").onPress();
    EXPECT_TRUE(page().content().card("Edit profile"));
    menuItem(*rows(page().content())[1], "Delete").onPress();
    EXPECT_FALSE(page().editing());
    EXPECT_FALSE(page().content().card("Edit profile"));
    ASSERT_EQ(config().profiles.size(), 1u);
    EXPECT_EQ(config().profiles[0].id, work.id);
    (void)spare;
}

// Home sits in the middle so that its place is really tested: a profile removed and then appended
// on Save would end up at index 2.
TEST_F(ProfilesPageTest, SaveKeepsThePlaceTrimsTheNameAndCloses) {
    added("Work");
    const auto home = added("Home");
    added("Spare");
    open();
    child(*rows(page().content())[1], "Edit").onPress();
    page().editor()->setName(" \tEvening  Desk\t ");
    // Turning pins on takes the current pins into the draft, which is why the stored profile is
    // compared with store().pinned() below.
    page().editor()->setPinsOn(true);
    page().content().control("Save")->onPress();
    // Lets work waiting on the simulated loop finish before the page and the configuration are
    // examined.
    mac.loop.runUntilIdle();
    EXPECT_FALSE(page().editing());
    ASSERT_EQ(config().profiles.size(), 3u);
    EXPECT_EQ(config().profiles[1].id, home.id);
    EXPECT_EQ(config().profiles[1].name, "Evening  Desk");
    EXPECT_EQ(config().profiles[1].pinned, store().pinned());
}

// The store gets a different theme first, so the button visibly alters the draft. After Cancel the
// stored profile must still equal the original as a whole.
TEST_F(ProfilesPageTest, CancelStoresNothing) {
    const auto desk = added("Desk", TaskbarTheme::windows7);
    TaskbarSettings current = store().settings();
    current.theme = TaskbarTheme::windowsXP;
    store().setSettings(current);
    open();
    child(*rows(page().content())[0], "Edit").onPress();
    page().content().control("Use the Current Taskbar Settings")->onPress();
    EXPECT_TRUE(page().content().control("Classic · Bottom · Large"));
    page().content().control("Cancel")->onPress();
    EXPECT_FALSE(page().content().card("Edit profile"));
    EXPECT_EQ(config().profiles[0], desk);
}

}  // namespace
}  // namespace tamsel
