/*
 * Checks which pins StoredDefaults derives from the installed applications, and how it reads and
 * saves the launch guard and the Dock answer. The functions receive the platform or the defaults
 * as arguments, so each test first arranges the simulated Mac and then calls them. Pins depend on
 * what is installed and on the default browser. Stored values are read leniently: one of the wrong
 * type counts as absent instead of failing.
 */
#include <gtest/gtest.h>

#include "app/shell/StoredDefaults.h"
#include "tests/app/shell/StoreFixture.h"

using namespace tamsel;
using namespace tamsel::test;
using platform::PropertyValue;
using Ids = std::vector<std::string>;

namespace {

// Not a test class itself, so a test can create more of these as local variables, each with a Mac
// and defaults of its own.
struct DefaultsMac : SimFixture {
    DiagnosticsCenter diagnostics{mac.platform()};
    platform::UserDefaults& defaults = mac.defaults.standard();

    platform::Platform platform() { return mac.platform(); }
};

struct StoredDefaultsTest : ::testing::Test, DefaultsMac {};

}  // namespace

TEST_F(StoredDefaultsTest, TaskbarPinsPreferTheMakersFileManagerThenAddTheBrowser) {
    const std::pair<std::string, std::string> finder = {"com.apple.finder", "/System/Library/CoreServices/Finder.app"},
                                              safari = {"com.apple.Safari", "/Applications/Safari.app"},
                                              explorer = {StoredDefaults::fileManagerBundleID,
                                                          "/Applications/Tamsel Explorer.app"};
    // Finder gives way to the maker's file manager when both are installed, rather than being
    // pinned beside it. A browser that is also the file manager is pinned once, and a missing file
    // manager does not keep the browser out.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> apps;
        std::optional<std::string> browser;
        Ids expected;
    } cases[] = {
        {"nothing installed", {}, std::nullopt, {}},
        {"Finder and Safari", {finder, safari}, "com.apple.Safari", {"com.apple.finder", "com.apple.Safari"}},
        {"the maker's file manager wins", {finder, explorer, safari}, "com.apple.Safari",
         {StoredDefaults::fileManagerBundleID, "com.apple.Safari"}},
        {"no browser", {finder, safari}, std::nullopt, {"com.apple.finder"}},
        {"the browser is the file manager", {finder}, "com.apple.finder", {"com.apple.finder"}},
        {"only a browser", {safari}, "com.apple.Safari", {"com.apple.Safari"}},
    };
    for (const auto& c : cases) {
        // A new Mac for each case, because installed applications and the default browser would
        // otherwise carry over into the next one.
        DefaultsMac t;
        for (const auto& [bundleID, path] : c.apps) install(t.mac, bundleID, path);
        t.mac.desktop.setDefaultBrowser(c.browser);
        EXPECT_EQ(idsOf(StoredDefaults::defaultTaskbarPins(t.platform())), c.expected) << c.name;
    }

    // A browser whose bundle has no identifier is left out.
    install(mac, finder.first, finder.second);
    // Set up by hand because install() would write an identifier into the bundle. The workspace
    // knows this application by its identifier, but the bundle on disk has none.
    sim::InstalledApp nameless;
    nameless.bundleID = "com.example.nameless";
    nameless.path = "/Applications/Nameless.app";
    mac.desktop.install(nameless);
    mac.files.addBundle({nameless.path, {}});
    mac.desktop.setDefaultBrowser(nameless.bundleID);
    EXPECT_EQ(idsOf(StoredDefaults::defaultTaskbarPins(platform())), (Ids{"com.apple.finder"}));
}

TEST_F(StoredDefaultsTest, APinTakesTheBundlePathAndTheDisplayNameWithoutApp) {
    install(mac, StoredDefaults::fileManagerBundleID, "/Applications/Tamsel Explorer.app");
    // The name has ".app" in the middle as well as at the end. Only the ending may go: "My.apps
    // Browser.app" becomes "My.apps Browser", not "Mys Browser".
    install(mac, "com.example.browser", "/Applications/My.apps Browser.app");
    mac.desktop.setDefaultBrowser("com.example.browser");
    EXPECT_EQ(StoredDefaults::defaultTaskbarPins(platform()),
              (std::vector<PinnedApp>{
                  {StoredDefaults::fileManagerBundleID, "/Applications/Tamsel Explorer.app", "Tamsel Explorer"},
                  {"com.example.browser", "/Applications/My.apps Browser.app", "My.apps Browser"}}));
}

TEST_F(StoredDefaultsTest, StartPinsAreTheInstalledApplicationsOfTheListInItsOrder) {
    // Installed in another order, and without Chrome or the maker's products.
    const Ids present = {"com.apple.finder", "com.apple.Terminal", "com.apple.TextEdit", "com.apple.calculator",
                         "com.apple.systempreferences", "com.apple.AppStore", "com.apple.Music", "com.apple.Photos",
                         "com.apple.Notes", "com.apple.iCal", "com.apple.mail", "com.apple.Safari", "com.example.other"};
    // Thirteen applications are installed and twelve pins come back: com.example.other is not in
    // the list, and list entries that are not installed leave no gap.
    for (const auto& id : present) install(mac, id, "/Applications/" + id + ".app");
    EXPECT_EQ(idsOf(StoredDefaults::defaultStartPins(platform())),
              (Ids{"com.apple.Safari", "com.apple.mail", "com.apple.iCal", "com.apple.Notes", "com.apple.Photos",
                   "com.apple.Music", "com.apple.AppStore", "com.apple.systempreferences", "com.apple.calculator",
                   "com.apple.TextEdit", "com.apple.Terminal", "com.apple.finder"}));

    // Installed before Chrome yet expected after it. Chrome takes the second place, right behind
    // Safari, and this one the last, which brings the twelve pins to fourteen.
    install(mac, StoredDefaults::audioUtilityBundleID, "/Applications/TamselKit.app");
    install(mac, "com.google.Chrome", "/Applications/Google Chrome.app");
    const auto pins = StoredDefaults::defaultStartPins(platform());
    ASSERT_EQ(pins.size(), 14u);
    EXPECT_EQ(pins[1].bundleID, "com.google.Chrome");
    EXPECT_EQ(pins.back(), (PinnedApp{StoredDefaults::audioUtilityBundleID, "/Applications/TamselKit.app", "TamselKit"}));
}

// The two values are judged separately. A failure count of 2.5 falls back to 0 while the flag
// beside it is still read as true. A whole double such as 2.0 counts as 2, but the text "3" is no
// number, and the number 1 is no flag.
TEST_F(StoredDefaultsTest, LaunchGuardReadsEachValueOnItsOwn) {
    struct Case {
        const char* name;
        std::optional<PropertyValue> stored;
        LaunchGuard expected;
    } cases[] = {
        {"absent", std::nullopt, {0, false}},
        {"empty", PropertyValue::Dictionary{}, {0, false}},
        {"failures only", PropertyValue::Dictionary{{"failures", 3}}, {3, false}},
        {"both", PropertyValue::Dictionary{{"failures", 1}, {"inProgress", true}}, {1, true}},
        {"whole double", PropertyValue::Dictionary{{"failures", 2.0}}, {2, false}},
        {"wrong types", PropertyValue::Dictionary{{"failures", "3"}, {"inProgress", 1}}, {0, false}},
        {"one wrong type", PropertyValue::Dictionary{{"failures", 2.5}, {"inProgress", true}}, {0, true}},
        {"not a dictionary", PropertyValue::Array{3, true}, {0, false}},
    };
    for (const auto& c : cases) {
        // Removes what the case before stored; otherwise "absent" would hold only as long as it
        // comes first.
        defaults.remove(StoredDefaults::launchGuardKey);
        if (c.stored) defaults.set(StoredDefaults::launchGuardKey, *c.stored);
        EXPECT_EQ(StoredDefaults::loadLaunchGuard(defaults), c.expected) << c.name;
    }
}

TEST_F(StoredDefaultsTest, SavingTheLaunchGuardReplacesItAndKeepsAnUnreadableOneAside) {
    // Both values are written together as one dictionary, which has to read back as the same
    // guard.
    StoredDefaults::saveLaunchGuard({2, true}, defaults, diagnostics);
    EXPECT_EQ(defaults.object(StoredDefaults::launchGuardKey),
              PropertyValue(PropertyValue::Dictionary{{"failures", 2}, {"inProgress", true}}));
    EXPECT_EQ(StoredDefaults::loadLaunchGuard(defaults), (LaunchGuard{2, true}));
    // Overwrites a guard that could be read, so no copy may be put aside.
    StoredDefaults::saveLaunchGuard({}, defaults, diagnostics);
    EXPECT_FALSE(defaults.object("launch.guard.v1.unreadable"));

    // A dictionary, but with text where the count belongs. Loading would quietly give 0 failures,
    // so saving has to notice the wrong type itself.
    const PropertyValue broken = PropertyValue::Dictionary{{"failures", "lots"}};
    defaults.set(StoredDefaults::launchGuardKey, broken);
    StoredDefaults::saveLaunchGuard({1, true}, defaults, diagnostics);
    // The old value is kept unchanged under a second key. It has to be copied before the new guard
    // takes its place, or it would be lost.
    EXPECT_EQ(defaults.object("launch.guard.v1.unreadable"), broken);
    EXPECT_EQ(StoredDefaults::loadLaunchGuard(defaults), (LaunchGuard{1, true}));
}

// Three outcomes matter: no answer, no and yes. A stored false must stay distinct from a missing
// value, so callers can tell a refusal from a question not yet answered.
TEST_F(StoredDefaultsTest, DockRestoreAnswerIsAFlagOrNothing) {
    EXPECT_EQ(StoredDefaults::dockRestoreOnQuit(defaults), std::nullopt);
    defaults.set(StoredDefaults::dockRestoreOnQuitKey, false);
    EXPECT_EQ(StoredDefaults::dockRestoreOnQuit(defaults), false);
    defaults.set(StoredDefaults::dockRestoreOnQuitKey, true);
    EXPECT_EQ(StoredDefaults::dockRestoreOnQuit(defaults), true);
    // A number is not taken for a flag, even though 1 could pass for true; it reads as no answer.
    defaults.set(StoredDefaults::dockRestoreOnQuitKey, 1);
    EXPECT_EQ(StoredDefaults::dockRestoreOnQuit(defaults), std::nullopt);
}
