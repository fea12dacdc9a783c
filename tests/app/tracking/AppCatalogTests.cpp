/*
 * Checks how installed applications are found, described, sorted, looked up and ranked. The static
 * scan is tested directly on a simulated file system, while a catalogue object runs the same kind
 * of scan on a background queue and publishes its list when the result comes back. Tests of the
 * object therefore call refresh(), let the queues settle and only then read the list. Bundles have
 * to be in place before the scan starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tracking/AppCatalog.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

// The home directory is taken from the simulated file system, so paths under it match what the
// scan sees.
struct Catalogue : test::SimTest {
    platform::Platform platform = mac.platform();
    const std::string home = mac.files.homeDirectory();

    // Without an identifier the bundle is still registered, just with no CFBundleIdentifier in its
    // info, which is enough for tests that look at paths alone.
    void bundle(const std::string& path, std::optional<std::string> bundleID = std::nullopt) {
        platform::BundleInfo info;
        info.path = path;
        if (bundleID) info.info["CFBundleIdentifier"] = *bundleID;
        mac.files.addBundle(info);
    }
    // The assertion leaves only this helper when it fails, not the calling test; the failure is
    // still recorded.
    void folder(const std::string& path) { ASSERT_TRUE(mac.files.createDirectory(path)); }
    // Sorts the paths so that the comparison does not depend on the order in which the folders are
    // visited.
    std::vector<std::string> urls(const std::vector<AppEntry>& entries) const {
        std::vector<std::string> result;
        for (const auto& e : entries) result.push_back(e.url);
        std::sort(result.begin(), result.end());
        return result;
    }
    // Lets the scan run and its result come back.
    void finishScan() { settle(); }
};

}  // namespace

// Builds one tree holding both the bundles to find and the near misses, and compares the complete
// result, so an extra or doubled entry fails as surely as a missing one.
TEST_F(Catalogue, ScansTheApplicationFoldersAndOneLevelOfTheGeneralOnes) {
    bundle("/System/Library/CoreServices/Finder.app", "com.apple.finder");
    bundle("/Applications/Notes.app", "com.example.Notes");
    bundle("/Applications/Games/Chess.app");                 // one level down: found
    bundle("/Applications/Games/Board/Go.app");              // two levels: not
    bundle("/Applications/Utilities/Terminal.app");          // found once, through its own root
    bundle("/Applications/Kit.bundle");                       // a package folder
    bundle("/Applications/Kit.bundle/Inner.app");            // inside it: not
    bundle("/System/Applications/Maps.app");
    bundle("/System/Applications/Extras/Hidden Gem.app");    // never entered
    bundle("/System/Applications/Utilities/Console.app");
    bundle(home + "/Applications/Tools/Mine.app");
    bundle("/System/Library/CoreServices/Applications/Archive Utility.app");
    folder("/Applications/Shout.APP");                       // the extension is case-sensitive
    folder("/Applications/.Secret.app");                     // hidden
    ASSERT_TRUE(mac.files.writeAtomically("/Applications/Plain File.app", "not a folder"));  // taken all the same

    // The expected list must be in byte order, as urls() sorts that way. Its last entry relies on
    // the home directory sorting after /System.
    EXPECT_EQ(urls(AppCatalog::scan(mac.files)),
              (std::vector<std::string>{
                  "/Applications/Games/Chess.app", "/Applications/Notes.app", "/Applications/Plain File.app",
                  "/Applications/Utilities/Terminal.app", "/System/Applications/Maps.app",
                  "/System/Applications/Utilities/Console.app", "/System/Library/CoreServices/Applications/Archive Utility.app",
                  "/System/Library/CoreServices/Finder.app", home + "/Applications/Tools/Mine.app"}));
}

TEST_F(Catalogue, EntriesCarryTheBundleIDAndTheDisplayName) {
    // The name contains .app early on, inside .apple. Only the extension at the end may be cut, so
    // Foo.apple Tool must remain and not Foo.
    bundle("/Applications/Foo.apple Tool.app", "com.example.Foo");
    folder("/Applications/No Bundle.app");
    const auto entries = AppCatalog::scan(mac.files);
    ASSERT_EQ(entries.size(), 2u);
    // The scan's order is left open here, so the entries are told apart by path, and the other one
    // is then picked by comparing addresses.
    const auto& foo = entries[0].url == "/Applications/Foo.apple Tool.app" ? entries[0] : entries[1];
    const auto& none = &foo == &entries[0] ? entries[1] : entries[0];
    EXPECT_EQ(foo.name, "Foo.apple Tool");
    EXPECT_EQ(foo.fileName, "Foo.apple Tool");
    EXPECT_EQ(foo.bundleID, "com.example.Foo");
    EXPECT_EQ(foo.id(), foo.url);
    EXPECT_EQ(foo.searchTexts().second, std::vector<std::string>{"Foo.apple Tool"});
    EXPECT_EQ(none.bundleID, std::nullopt);
    // An entry without a bundle identifier has nothing to look up in the launch counts, so its
    // boost is 0 whatever they hold.
    EXPECT_EQ(none.launchBoost({{"x", 5}}), 0);
}

TEST_F(Catalogue, RefreshesOffTheMainThreadAtMostOnceAMinute) {
    bundle("/Applications/Notes.app", "com.example.Notes");
    AppCatalog catalog(platform);
    int published = 0;
    auto connection = catalog.appsChanged.connect([&](const auto&) { ++published; });

    catalog.refresh();
    EXPECT_TRUE(catalog.isScanning());
    EXPECT_EQ(mac.queues.pendingCount("global.utility"), 1u);
    // The pending count stays at 1, so the second request is neither run nor queued for later.
    catalog.refresh(true);  // dropped while scanning, forced or not
    EXPECT_EQ(mac.queues.pendingCount(), 1u);
    finishScan();
    EXPECT_FALSE(catalog.isScanning());
    EXPECT_EQ(published, 1);
    EXPECT_EQ(catalog.scannedAt(), mac.loop.now());
    ASSERT_EQ(catalog.apps().size(), 1u);

    // After 30 seconds a plain refresh is refused, while a forced one starts at once. The next
    // plain one comes 60 seconds after that forced scan and is accepted, so the limit itself is
    // already enough. Three scans ran, hence three publications.
    mac.loop.advance(30);
    catalog.refresh();
    EXPECT_FALSE(catalog.isScanning());
    catalog.refresh(true);
    EXPECT_TRUE(catalog.isScanning());
    finishScan();
    mac.loop.advance(60);
    catalog.refresh();
    EXPECT_TRUE(catalog.isScanning());
    finishScan();
    EXPECT_EQ(published, 3);
}

TEST_F(Catalogue, SortsNamesAsTheFinderDoes) {
    // The names separate the sorting rules: 9 comes before 10 by number, case is ignored, and the
    // accented name sorts among the letters a. Plain byte order would put it last.
    for (const char* name : {"app 10", "App 9", "Zebra", "ábaco", "Banana", "apple"}) bundle(std::string("/Applications/") + name + ".app");
    AppCatalog catalog(platform);
    catalog.refresh();
    finishScan();
    std::vector<std::string> names;
    for (const auto& app : catalog.apps()) names.push_back(app.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ábaco", "App 9", "app 10", "apple", "Banana", "Zebra"}));
}

TEST_F(Catalogue, LooksUpByBundleIDInTheListThenThroughTheWorkspace) {
    bundle("/Applications/Notes.app", "com.example.Notes");
    sim::InstalledApp elsewhere;
    elsewhere.bundleID = "com.example.Far";
    elsewhere.name = "Far";
    elsewhere.path = "/Volumes/Apps/Far.app";
    // Installed on the desktop but kept outside the scanned folders, so the list cannot contain it
    // and the lookup has to ask the workspace.
    mac.desktop.install(elsewhere);
    bundle(elsewhere.path, elsewhere.bundleID);

    AppCatalog catalog(platform);
    catalog.refresh();
    finishScan();
    EXPECT_EQ(catalog.entry("com.example.Notes")->url, "/Applications/Notes.app");
    const auto far = catalog.entry("com.example.Far");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->name, "Far");
    EXPECT_EQ(far->bundleID, "com.example.Far");
    // The fallback answers the lookup without adding the application to the list.
    EXPECT_EQ(catalog.apps().size(), 1u);
    EXPECT_EQ(catalog.entry("com.example.Nowhere"), std::nullopt);
}

// The boost is 3 for each launch and stops at 30: 4 launches give 12, 10 give 30, and 11 would
// give 33 but stay at 30. The largest int64_t is included because multiplying it by 3 before
// applying the limit would overflow.
TEST(AppEntryLaunchBoost, ThreePerLaunchUpToThirty) {
    AppEntry entry{"/Applications/A.app", "com.example.A", "A", "A"};
    const struct {
        std::map<std::string, int64_t> counts;
        int boost;
    } cases[] = {
        {{}, 0}, {{{"other", 4}}, 0}, {{{"com.example.A", 1}}, 3}, {{{"com.example.A", 4}}, 12},
        {{{"com.example.A", 10}}, 30}, {{{"com.example.A", 11}}, 30}, {{{"com.example.A", INT64_MAX}}, 30},
    };
    for (const auto& c : cases) EXPECT_EQ(entry.launchBoost(c.counts), c.boost);
}
