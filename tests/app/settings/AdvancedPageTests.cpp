/*
 * Drives the Advanced settings page on a simulated Mac by calling the handlers of its controls
 * directly, then checks what the page shows and what it changed. The fixture hands the page a
 * store and an update checker that the tests read back, and open() has to run before a test
 * touches the page. A content is a snapshot, so tests fetch it again after an action to see the
 * effect. Results are read from the store, the simulated defaults and workspace, and the recorded
 * checks.
 */
#include <gtest/gtest.h>

#include "app/settings/AdvancedPage.h"
#include "app/shell/OnboardingServicesSeam.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SettingsContentLookup.h"
#include "tests/support/SimFixture.h"

namespace tamsel {
namespace {

// Keeps the automatic-check choice and counts the checks it is asked for.
class RecordingUpdateChecker final : public UpdateCheckerSeam {
public:
    void checkIfDue() override {}
    bool autoCheck() const override { return on; }
    void setAutoCheck(bool value) override { on = value; }
    void check(bool manual) override { checks.push_back(manual); }
    bool on = true;
    std::vector<bool> checks;
};

// Members are built in the order they stand: the Mac first, since the diagnostics and the store
// start from it, and the page last, so that it is destroyed before the store and checker it was
// given.
class AdvancedPageTest : public ::testing::Test {
public:
    sim::SimMac mac;
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    RecordingUpdateChecker updates;
    int exports = 0;
    std::unique_ptr<AdvancedPage> page;

    // A second call puts a fresh page in place of the first, while the store, the checker and the
    // simulated defaults keep what earlier steps wrote. The run list names the language the app
    // runs in, and {"ko"} brings the Feedback card.
    AdvancedPage& open(bool safeMode = false, std::vector<std::string> run = {"en"}) {
        page = std::make_unique<AdvancedPage>(AdvancedPage::Services{
            mac.platform(), store, updates, safeMode, LanguageEnvironment{{"en", "ko"}, std::move(run), {"en-US"}},
            [this] { ++exports; }, [] {}});
        return *page;
    }
    std::vector<std::string> cardTitles() {
        return test::cardTitles(page->content());
    }
    // Returns a copy, because the found card belongs to the local content, which ends with this
    // call. An unknown title fails the test but still yields an empty card.
    SettingsCard card(const std::string& title) {
        const auto shown = page->content();
        const auto* found = shown.card(title);
        EXPECT_TRUE(found) << title;
        return found ? *found : SettingsCard{};
    }
};

TEST_F(AdvancedPageTest, NineCardsWithoutKoreanAndTheFeedbackCardWithIt) {
    open();
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{
                                "Apps not shown on the taskbar", "Apps that hide the taskbar while in front",
                                "Apps that keep their own title bar right-click", "Apps never shown in previews",
                                "Experiments", "Safe mode", "Updates", "Diagnostics", "Remove Tamsel"}));
    EXPECT_NE(card("Updates").footer->find("releases.tamsel.example"), std::string::npos);

    open(false, {"ko"});
    EXPECT_EQ(cardTitles().size(), 10u);
    // Index 7 is where Diagnostics stands in the nine-card list, so Feedback comes in right after
    // Updates.
    EXPECT_EQ(cardTitles()[7], "Feedback");
    page->content().control("Send Feedback…")->onPress();
    ASSERT_FALSE(mac.workspace.requests().empty());
    EXPECT_EQ(mac.workspace.requests().back().urls, std::vector<std::string>{std::string(supportChatURL)});
}

TEST_F(AdvancedPageTest, EachListAddsARunningAppOnceAndRemovesEveryOccurrence) {
    mac.desktop.addRunning(test::app(501, "Viewer"));
    sim::InstalledApp tool;
    // The name has ".app" in its middle as well, so cutting at the first match would leave "Foo"
    // instead of "Foo.apple Tool".
    tool.bundleID = "com.example.Foo";
    tool.name = "Foo.apple Tool";
    tool.path = "/Applications/Foo.apple Tool.app";
    mac.desktop.install(tool);
    using Field = std::vector<std::string> TaskbarSettings::*;
    // Pointers to members let one loop run the same steps on four separate lists of the settings.
    const std::pair<const char*, Field> lists[] = {
        {"Apps not shown on the taskbar", &TaskbarSettings::excludedBundleIDs},
        {"Apps that hide the taskbar while in front", &TaskbarSettings::hideTaskbarForApps},
        {"Apps that keep their own title bar right-click", &TaskbarSettings::windowMenuExcludedApps},
        {"Apps never shown in previews", &TaskbarSettings::privateBundleIDs},
    };
    open();
    for (const auto& [title, field] : lists) {
        auto settings = store.settings();
        // The repeated identifier is deliberate: it must show as one row, survive an addition, and
        // go completely on removal.
        settings.*field = {"com.example.Gone", "com.example.Foo", "com.example.Gone"};
        store.setSettings(settings);
        auto menu = [&] { return card(title).content.back(); };
        ASSERT_EQ(menu().kind, SettingsControl::Kind::menuButton) << title;
        // Foo is installed but not running, so Viewer is the one app on offer.
        ASSERT_EQ(menu().children.size(), 1u) << title;
        EXPECT_EQ(menu().children[0].label, "Viewer");
        menu().children[0].onPress();
        // The menu is fetched again for this second press, which must leave the list alone: Viewer
        // ends up in it once, and the two older duplicates stay where they were.
        menu().children[0].onPress();
        EXPECT_EQ(store.settings().*field, (std::vector<std::string>{"com.example.Gone", "com.example.Foo",
                                                                     "com.example.Gone", "com.example.Viewer"}))
            << title;

        // Names: an uninstalled app by its identifier, shown once; only a trailing ".app" goes,
        // and the identifier follows an installed app's name.
        const auto rows = card(title).content;
        const auto texts = [](const SettingsControl& row) {
            std::vector<std::string> result;
            for (const auto& part : row.children)
                if (part.kind == SettingsControl::Kind::text) result.push_back(part.label);
            return result;
        };
        EXPECT_EQ(texts(rows[0]), std::vector<std::string>{"com.example.Gone"});
        EXPECT_EQ(texts(rows[1]), (std::vector<std::string>{"Foo.apple Tool", "com.example.Foo"}));
        EXPECT_EQ(rows[1].children[1].fontSize, 10);

        // The last part of a row is its remove button. One press turns Gone, Foo, Gone, Viewer
        // into Foo, Viewer.
        rows[0].children.back().onPress();
        EXPECT_EQ(store.settings().*field, (std::vector<std::string>{"com.example.Foo", "com.example.Viewer"})) << title;
    }
}

TEST_F(AdvancedPageTest, TheSafeModeLineKeepsItsTextUntilTheNextLaunch) {
    open();
    page->content().control("Always start in safe mode")->onToggle(true);
    EXPECT_EQ(mac.defaults.standard().boolValue(SettingsStore::safeModeKey).value, true);
    // The line follows the safeMode flag the page was opened with, not the default just written,
    // so the two may differ until a restart.
    EXPECT_TRUE(page->content().control("Tamsel is running normally."));
    EXPECT_TRUE(page->content().control("Always start in safe mode")->on);

    open(true);
    EXPECT_EQ(page->content().control("Tamsel is running in safe mode.")->color, SettingsColor::orange);
}

TEST_F(AdvancedPageTest, TheUpdateControlsActOnTheChecker) {
    open();
    EXPECT_TRUE(page->content().control("Current version: " + appShortVersion(*mac.platform().processInfo)));
    page->content().control("Check for updates automatically")->onToggle(false);
    EXPECT_FALSE(updates.on);
    EXPECT_FALSE(page->content().control("Check for updates automatically")->on);
    EXPECT_TRUE(updates.checks.empty()) << "switching starts no check";

    page->content().control("Check for Updates Now")->onPress();
    EXPECT_TRUE(updates.checks.empty()) << "on a later turn of the main queue";
    // Runs what waits on the simulated main queue. The recorded true is the manual argument, which
    // marks the check as asked for by the user.
    test::deliver(mac);
    EXPECT_EQ(updates.checks, std::vector<bool>{true});
}

TEST_F(AdvancedPageTest, ClearStartMenuHistoryEmptiesTheRecentAppsAtOnce) {
    store.setRecentApps({"com.example.Viewer"});
    open();
    page->content().control("Clear Start Menu History")->onPress();
    EXPECT_TRUE(store.recentApps().empty());
    page->content().control("Export Diagnostics…")->onPress();
    EXPECT_EQ(exports, 1);
}

}  // namespace
}  // namespace tamsel
