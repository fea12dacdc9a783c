/*
 * Checks the Start menu page: editing groups and their apps, choosing a web search engine,
 * clearing the search history and resetting pins. The page works on a real settings store and
 * search model over a simulated Mac that starts with nothing stored. Tests press controls taken
 * from the page's content, then read the store, and in some cases the stored defaults themselves,
 * to see what was written and in which form. Content is a snapshot, so it is taken again after a
 * change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/settings/StartMenuPage.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StartServicesSeam.h"
#include "app/shell/StoredDefaults.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Localization.h"
#include "core/StartGroups.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SettingsContentLookup.h"
#include "tests/support/SimFixture.h"

namespace tamsel {
namespace {

// The Start menu page over the store and search model of a simulated Mac with nothing stored.
class StartMenuPageTest : public ::testing::Test {
public:
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    SettingsStore store{mac.platform(), diagnostics};
    // Made from the same store as the page, and declared after the store so that it goes first.
    std::unique_ptr<SearchModelSeam> search = factory.makeSearchModel(store);
    // The page gets a function rather than the model, so it can ask for the model when it needs
    // it.
    StartMenuPage page{{mac.platform(), store, [this]() -> SearchModelSeam& { return *search; }}};

    // The result belongs to the given content. A temporary may be passed just when the control is
    // used within the same statement.
    const SettingsControl& control(const SettingsPageContent& shown, std::string_view label) {
        return test::controlOn(shown, label);
    }
    // The header rows of the groups card: a name field followed by the group's three buttons.
    std::vector<SettingsControl> groupHeaders() {
        // Rows are copied out, since the content they come from ends with this function. App rows
        // are passed over because they don't begin with a text field.
        std::vector<SettingsControl> headers;
        const auto shown = page.content();
        for (const auto& block : shown.card("Start menu groups")->content)
            for (const auto& item : block.children)
                if (item.kind == SettingsControl::Kind::row && !item.children.empty() &&
                    item.children.front().kind == SettingsControl::Kind::textField)
                    headers.push_back(item);
        return headers;
    }
    std::vector<std::string> groupNames() {
        std::vector<std::string> names;
        for (const auto& group : store.startGroups()) names.push_back(group.name);
        return names;
    }
    // Gives the stored bytes as text, or nothing when the key is missing or holds another type,
    // such as a list.
    std::optional<std::string> storedText(const char* key) {
        const auto data = mac.defaults.standard().data(key).value;
        if (!data) return std::nullopt;
        return std::string(data->begin(), data->end());
    }
    // Without a bundle ID the bundle exists on disk but has no CFBundleIdentifier, which lets a
    // test offer an app that can't be identified.
    void addBundle(const std::string& path, std::optional<std::string> bundleID) {
        platform::PropertyValue::Dictionary info;
        if (bundleID) info.emplace("CFBundleIdentifier", platform::PropertyValue(*bundleID));
        mac.files.addBundle({path, info});
    }
};

// Twelve groups are the limit. The first is called "Group" and numbering starts at 2, so the
// twelfth is "Group 12".
TEST_F(StartMenuPageTest, TwelveNewGroupsAreNumberedAndThenTheButtonIsDisabled) {
    EXPECT_TRUE(page.content().control("No groups yet."));
    for (int i = 0; i < 12; ++i) {
        // Taken anew for each press, because the button's enabled state belongs to the moment the
        // content was made.
        const auto shown = page.content();
        ASSERT_TRUE(control(shown, "New Group").enabled) << i;
        control(shown, "New Group").onPress();
    }
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Group", "Group 2", "Group 3", "Group 4", "Group 5", "Group 6",
                                                      "Group 7", "Group 8", "Group 9", "Group 10", "Group 11",
                                                      "Group 12"}));
    const auto shown = page.content();
    EXPECT_FALSE(control(shown, "New Group").enabled);
    EXPECT_FALSE(shown.control("No groups yet."));
}

TEST_F(StartMenuPageTest, ArrowsAreDisabledAtTheEndsOfGroupsAndOfAGroupsApps) {
    store.newStartGroup(PinnedApp{"com.example.A", "/Applications/A.app", "A"});
    // Collects the arrows' states in the order they stand in the row: up, then down.
    auto arrows = [](const SettingsControl& row) {
        std::vector<bool> enabled;
        for (const auto& part : row.children)
            if (part.symbol == "chevron.up" || part.symbol == "chevron.down") enabled.push_back(part.enabled);
        return enabled;
    };
    // One group with one application: every arrow is off.
    ASSERT_EQ(groupHeaders().size(), 1u);
    EXPECT_EQ(arrows(groupHeaders()[0]), (std::vector<bool>{false, false}));
    const auto shown = page.content();
    const auto& block = shown.card("Start menu groups")->content[0];
    EXPECT_EQ(block.spacing, 6);
    // The block starts with the group's header row, so index 1 is its first app.
    const auto& appRow = block.children[1];
    EXPECT_EQ(appRow.inset, 20);
    EXPECT_EQ(arrows(appRow), (std::vector<bool>{false, false}));

    store.newStartGroup();
    store.newStartGroup();
    const auto headers = groupHeaders();
    ASSERT_EQ(headers.size(), 3u);
    // The first group can go just down, the middle one both ways and the last one just up.
    EXPECT_EQ(arrows(headers[0]), (std::vector<bool>{false, true}));
    EXPECT_EQ(arrows(headers[1]), (std::vector<bool>{true, true}));
    EXPECT_EQ(arrows(headers[2]), (std::vector<bool>{true, false}));
    EXPECT_EQ(headers[0].children.front().label, "Group name");
    EXPECT_EQ(headers[0].children.front().width, 220);

    // "Move Group Down" on the first moves it by one place.
    for (const auto& part : headers[0].children)
        if (part.toolTip == "Move Group Down") part.onPress();
    // The group that began first, "Group", changes places with "Group 2"; "Group 3" keeps its
    // place.
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Group 2", "Group", "Group 3"}));
}

// The limit counts characters as a reader sees them. The thumb is two code points and eight bytes,
// so 45 thumbs are cut to 40, which is 80 code points. Cutting by code points or bytes would keep
// fewer and could split one in half. Blanks and an empty name are stored as typed, so the field
// doesn't change under the user's hands.
TEST_F(StartMenuPageTest, ANameKeepsItsFirstFortyCharactersAsTyped) {
    store.newStartGroup();
    const std::string thumbs = "👍🏽";  // one character of two code points
    std::string manyThumbs;
    for (int i = 0; i < 45; ++i) manyThumbs += thumbs;
    std::string fortyThumbs;
    for (int i = 0; i < 40; ++i) fortyThumbs += thumbs;
    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
    };
    const Case cases[] = {
        {"fifty letters", std::string(50, 'a'), std::string(40, 'a')},
        {"blanks stay", "  Work  ", "  Work  "},
        {"cleared", "", ""},
        {"clusters, not code points", manyThumbs, fortyThumbs},
    };
    for (const auto& c : cases) {
        // Fetches the header again for each case and types through the field's own callback, the
        // way the page receives text.
        groupHeaders()[0].children.front().onText(c.typed);
        EXPECT_EQ(store.startGroups()[0].name, c.stored) << c.name;
    }
    page.renameGroup(Uuid(), "Nobody");  // no such group
    EXPECT_EQ(groupNames(), (std::vector<std::string>{fortyThumbs})) << "a missing group changes nothing";
}

// Five paths are chosen and three are stored: the folder is no app and Nameless has no bundle ID,
// so both are skipped without stopping the rest. The others keep the panel's order, Alpha, Foo,
// Beta.
TEST_F(StartMenuPageTest, AddAppsAppendsTheChosenBundlesInOrderAndMovesOnesFromOtherGroups) {
    addBundle("/Applications/Alpha.app", "com.example.Alpha");
    // Holds ".app" inside the name as well, so the test shows that just the ending is removed:
    // "Foo.apple Tool" remains.
    addBundle("/Applications/Foo.apple Tool.app", "com.example.Foo");
    addBundle("/Applications/Nameless.app", std::nullopt);
    addBundle("/Applications/Beta.app", "com.example.Beta");
    mac.files.createDirectory("/Applications/Folder");
    // Beta starts in the first group, since an app may be in one group at a time and choosing it
    // for the second must move it.
    const Uuid first = *store.newStartGroup(PinnedApp{"com.example.Beta", "/Applications/Beta.app", "Beta"});
    const Uuid second = *store.newStartGroup();

    mac.panels.answerOpen(std::vector<std::string>{"/Applications/Alpha.app", "/Applications/Folder",
                                                   "/Applications/Foo.apple Tool.app", "/Applications/Nameless.app",
                                                   "/Applications/Beta.app"});
    page.addApps(second);
    ASSERT_EQ(mac.panels.openShown.size(), 1u);
    const auto& options = mac.panels.openShown[0];
    EXPECT_TRUE(options.allowsMultipleSelection);
    EXPECT_FALSE(options.canChooseDirectories);
    EXPECT_EQ(options.directory, "/Applications");
    EXPECT_EQ(options.allowedContentTypes, std::vector<std::string>{platform::ContentType::application});

    ASSERT_EQ(store.startGroups().size(), 2u);
    EXPECT_TRUE(store.startGroups()[0].apps.empty()) << "Beta moved out of the first group";
    // The first group lost its last app but stays, with the same id and place.
    EXPECT_EQ(store.startGroups()[0].id, first);
    const auto& apps = store.startGroups()[1].apps;
    ASSERT_EQ(apps.size(), 3u);
    EXPECT_EQ(apps[0], (PinnedApp{"com.example.Alpha", "/Applications/Alpha.app", "Alpha"}));
    EXPECT_EQ(apps[1].name, "Foo.apple Tool");
    EXPECT_EQ(apps[2].bundleID, "com.example.Beta");

    // Cancelled: nothing is written.
    const auto before = storedText(SettingsStore::startGroupsKey);
    mac.panels.answerOpen(std::nullopt);
    page.addApps(second);
    EXPECT_EQ(storedText(SettingsStore::startGroupsKey), before);
}

// The limit is 36 apps in a group. The apps share a path but have bundle IDs of their own, so they
// count as 36 different ones.
TEST_F(StartMenuPageTest, AddAppsIsDisabledFromThirtySixApps) {
    std::vector<StartGroup> groups(1);
    groups[0].name = "Full";
    for (int i = 0; i < 36; ++i)
        groups[0].apps.push_back({"com.example.App" + std::to_string(i), "/Applications/App.app", "App"});
    store.setStartGroups(groups);
    EXPECT_FALSE(control(page.content(), "Add Apps…").enabled);
}

// Until the user picks an engine, the default depends on the language: Google in English, Naver in
// Korean. A choice is stored and then holds in either language.
TEST_F(StartMenuPageTest, TheEnginePickerFollowsTheLanguageUntilOneIsChosen) {
    // The picker is the Search card's first control, whatever the language names it.
    auto shownEngine = [&] {
        // Built again for each reading, because the language may have changed since the last one.
        const auto shown = page.content();
        const auto& picker = shown.cards.at(1).content.at(0);
        return picker.selected ? picker.options[*picker.selected].title : std::string();
    };
    EXPECT_EQ(control(page.content(), "Search the web with").width, 320);
    EXPECT_EQ(shownEngine(), "Google");
    // The language is shared by the whole process. Setting it back in the destructor keeps later
    // tests in English even if this one ends early.
    struct KoreanWhileHere {
        KoreanWhileHere() { Localization::shared().use("ko"); }
        ~KoreanWhileHere() { Localization::shared().use("en"); }
    };
    // Held in an optional so that the Korean part can end in the middle of the test with reset().
    std::optional<KoreanWhileHere> korean(std::in_place);
    EXPECT_EQ(shownEngine(), "Naver");
    // Index 3 is DuckDuckGo. The picker is reached by position because its label is in Korean
    // here.
    page.content().cards.at(1).content.at(0).onChoose(3);
    EXPECT_EQ(store.settings().webSearchEngine, WebSearchEngine::duckDuckGo);
    EXPECT_EQ(shownEngine(), "DuckDuckGo");
    korean.reset();
    EXPECT_EQ(shownEngine(), "DuckDuckGo");
}

// The press has to write even when there is nothing to clear: the key is missing before and holds
// "[]" afterwards.
TEST_F(StartMenuPageTest, ClearingAnEmptySearchHistoryStillWritesTheEmptyList) {
    EXPECT_FALSE(storedText("search.history.v1"));
    control(page.content(), "Clear Search History").onPress();
    EXPECT_EQ(storedText("search.history.v1"), "[]");
}

// The button for hidden Dock apps is there just while some are hidden. Resetting the pins also
// empties that list, so two ways lead back to the full Dock.
TEST_F(StartMenuPageTest, ResettingStartPinsBringsBackHiddenDockApps) {
    EXPECT_FALSE(page.content().control("Show Unpinned Dock Apps Again"));
    store.setHiddenDockApps({"com.example.Mail"});
    // Empties the pins, so the later comparison with the defaults shows that the reset really put
    // them back.
    store.setStartPins({});
    control(page.content(), "Show Unpinned Dock Apps Again").onPress();
    EXPECT_TRUE(store.hiddenDockApps().empty());
    EXPECT_FALSE(page.content().control("Show Unpinned Dock Apps Again"));

    store.setHiddenDockApps({"com.example.Mail"});
    control(page.content(), "Reset Start Pins to Default Apps").onPress();
    EXPECT_TRUE(store.hiddenDockApps().empty());
    // The expected pins are worked out from the same simulated Mac, so the test needs no list of
    // its own.
    EXPECT_EQ(store.startPins(), StoredDefaults::defaultStartPins(mac.platform()));
    EXPECT_EQ(storedText(SettingsStore::hiddenDockAppsKey), std::nullopt) << "a list of texts, not data";
    // The key stays, with an empty array as its value; it is not removed.
    EXPECT_TRUE(mac.defaults.standard().array(SettingsStore::hiddenDockAppsKey).value->empty());

    control(page.content(), "Show the Dock's apps in Pinned").onToggle(false);
    EXPECT_EQ(mac.defaults.standard().boolValue(SettingsStore::startShowsDockAppsKey).value, false);
}

}  // namespace
}  // namespace tamsel
