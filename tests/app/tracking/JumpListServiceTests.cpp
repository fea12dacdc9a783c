/*
 * Tests the jump list service against a simulated Mac whose clock, files, Spotlight index and
 * workspace are set by hand. Documents reach the service in three ways: seen open, found by a
 * query, or pinned, and the menu lists are put together from them. A service loads its saved data
 * while it is constructed, so a test that needs a certain file writes it first. Saves, query
 * results and time-outs happen only as the simulated loop advances, so the exact amounts added to
 * the clock are part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/JumpListService.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

const std::string editor = "com.example.Editor";
const std::string viewer = "com.example.Viewer";
const std::string sketch = "com.example.Sketch";
const std::string bare = "com.example.Bare";

// The path follows from the name, so "Editor" lives at /Applications/Editor.app. The tests of
// opening and of default applications compare against paths of this form.
sim::InstalledApp app(const std::string& bundleID, const std::string& name, std::vector<sim::DocumentType> types) {
    sim::InstalledApp a;
    a.bundleID = bundleID;
    a.name = name;
    a.path = "/Applications/" + name + ".app";
    a.documentTypes = std::move(types);
    return a;
}

// Editor opens ".md" and ".note" files; Viewer views ".png" and declares a few more types;
// Sketch opens ".sketch"; Bare declares nothing usable.
sim::Scenario scenario(const sim::SimMac& mac) {
    // The displays are copied from the Mac as it stands, so loading this scenario changes the
    // applications and not the screens. Editor has to stay first in the list: later tests reach it
    // as installed[0].
    sim::Scenario s;
    s.displays = mac.desktop.displays();
    s.installed = {
        app(editor, "Editor", {{"Note", "Editor", {"com.example.note"}, {"note", "md", "MD", "txt"}}}),
        app(viewer, "Viewer", {{"Image", "Viewer", {"public.image"}, {"png"}}}),
        app(sketch, "Sketch", {{"Sketch", "Editor", {"com.example.sketch"}, {"sketch"}}}),
        app(bare, "Bare", {{"Anything", "Editor", {"public.data"}, {"*", "weird"}}}),
    };
    return s;
}

// The service is not a member, because its constructor already reads the jump list file; each test
// creates it once the disk and the index are ready. The members are initialised in the order
// written, and diagnostics needs platform before it.
struct JumpLists : test::SimTest {
    test::Recorded recorded{mac};
    platform::Platform platform = mac.platform();
    DiagnosticsCenter diagnostics{platform};
    const std::string home = mac.files.homeDirectory();
    const std::string file = mac.files.applicationSupportDirectory().value() + "/Tamsel/jumplists.json";

    JumpLists() { mac.load(scenario(mac)); }

    // Writes a real file and returns its path, for tests in which the service checks that a
    // document exists. The checks are EXPECT and not ASSERT because a fatal assertion can only be
    // used in a function that returns void.
    std::string doc(const std::string& name) {
        const std::string path = home + "/Documents/" + name;
        EXPECT_TRUE(mac.files.createDirectory(home + "/Documents"));
        EXPECT_TRUE(mac.files.writeAtomically(path, "x"));
        return path;
    }
    // Counts back from the simulated time at the moment of the call, so the same argument gives a
    // later date once the loop has advanced.
    Date ago(double seconds) const { return mac.loop.now().addingTimeInterval(-seconds); }
    std::vector<std::string> paths(const std::vector<JumpListFile>& files) const {
        std::vector<std::string> result;
        for (const auto& f : files) result.push_back(f.path);
        return result;
    }
};

}  // namespace

TEST_F(JumpLists, LoadingKeepsWhatReadsAndSetsAFileWithAnythingPassedOverAside) {
    // The counts are of applications that still have an entry, not of files. In the third case "a"
    // keeps at least /y and "b" keeps /z, which gives 2. In the fifth, "a" holds a string instead
    // of a list and is dropped, while "b" keeps /q despite the 7 beside it, which gives 1.
    const struct {
        const char* text;
        size_t seenApps;
        size_t pinnedApps;
    } cases[] = {
        {"{not json", 0, 0},
        {"[1, 2]", 0, 0},
        {R"({"seen": {"a": [{"path": "/x", "lastUsed": "bad"}, {"path": "/y"}], "b": [{"path": "/z"}]},
             "pinned": {"a": ["/p"]}})", 2, 1},
        {R"({"pinned": 5, "seen": {"a": [{"path": "/y"}]}})", 1, 0},
        {R"({"pinned": {"a": "/p", "b": ["/q", 7]}, "hidden": {}})", 0, 1},
        {R"({"clearedAt": {"a": 3}, "allClearedAt": "soon"})", 0, 0},
        // One byte that is no UTF-8, or a number too large, costs the entry holding it.
        {"{\"seen\": {\"a\": [{\"path\": \"/caf\xe9\"}, {\"path\": \"/y\"}]}, \"pinned\": {\"a\": [\"/p\"]}}", 1, 1},
        {"{\"pinned\": {\"b\xff\": [\"/q\"], \"a\": [\"/p\"]}, \"clearedAt\": {\"a\": 1e999}}", 0, 1},
    };
    ASSERT_TRUE(mac.files.createDirectory(file.substr(0, file.rfind('/'))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The copy and the log of the previous case have to go first, or the checks below could
        // pass on what that case left behind.
        mac.files.removeItem(file + ".unreadable");
        diagnostics.log.entries.clear();
        ASSERT_TRUE(mac.files.writeAtomically(file, c.text));
        JumpListService service(platform, diagnostics);
        EXPECT_EQ(service.data().seen.size(), c.seenApps);
        EXPECT_EQ(service.data().pinned.size(), c.pinnedApps);
        // Kept aside, with a warning, before anything overwrites it.
        EXPECT_EQ(mac.files.read(file + ".unreadable"), std::optional<std::string>(c.text));
        ASSERT_FALSE(diagnostics.log.entries.empty());
        EXPECT_EQ(diagnostics.log.entries.back().message, "unreadable jumplists.json kept as jumplists.json.unreadable");
    }
    // A file read whole stays where it is.
    const std::string whole = R"({"pinned": {"a": ["/p"]}, "seen": {"a": [{"path": "/y"}]}, "clearedAt": {}})";
    // The last case above left a copy aside; without this removal the check that none exists would
    // fail.
    mac.files.removeItem(file + ".unreadable");
    ASSERT_TRUE(mac.files.writeAtomically(file, whole));
    JumpListService service(platform, diagnostics);
    EXPECT_EQ(service.data().pinned.size(), 1u);
    EXPECT_FALSE(mac.files.exists(file + ".unreadable"));
    EXPECT_EQ(mac.files.read(file), std::optional<std::string>(whole));
}

TEST_F(JumpLists, SavesArePrettySortedWholeSecondAndDebounced) {
    JumpListService service(platform, diagnostics);
    // The fraction shows that times are cut to whole seconds and not rounded: .6 past 06:13:20 is
    // written as :20. The second call comes 1.5 s later, at 22.1, and gives :22.
    mac.loop.setNow(Date{800000000.6});
    service.noteOpenDocuments({{editor, "/b"}});
    mac.loop.advance(1.5);
    // The second change restarts the two-second delay. It comes at 1.5 s, so there is still no
    // file at 3.4 s, and it appears at 3.5 s; counted from the first change it would have been
    // there at 2 s. "/b" is still open and keeps its earlier time.
    service.noteOpenDocuments({{editor, "/b"}, {editor, "/a"}});
    mac.loop.advance(1.9);
    EXPECT_FALSE(mac.files.exists(file));
    mac.loop.advance(0.1);
    const auto text = mac.files.read(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, R"({
  "clearedAt": {},
  "hidden": {},
  "pinned": {},
  "seen": {
    "com.example.Editor": [
      {
        "lastUsed": "2026-05-09T06:13:22Z",
        "path": "/a"
      },
      {
        "lastUsed": "2026-05-09T06:13:20Z",
        "path": "/b"
      }
    ]
  }
})");
    // The burst was written once.
    ASSERT_TRUE(mac.files.removeItem(file));
    // With the file removed, a second write would bring it back, so its absence shows that nothing
    // was left pending.
    mac.loop.advance(10);
    EXPECT_FALSE(mac.files.exists(file));

    // An immediate save cancels the pending one.
    service.changeData([](JumpListData& data) { data.pin("/p", editor); });
    service.scheduleSave();
    service.save();
    ASSERT_TRUE(mac.files.removeItem(file));
    mac.loop.advance(5);
    EXPECT_FALSE(mac.files.exists(file));
}

// Each call passes the whole set of open documents, and the service compares it with the set of
// the call before. A document is recorded when it enters the set, not while it stays there.
TEST_F(JumpLists, OpenDocumentsAreRecordedWhenFirstSeenOpen) {
    JumpListService service(platform, diagnostics);
    int changes = 0;
    auto connection = service.changed.connect([&] { ++changes; });
    service.noteOpenDocuments({{editor, "/a"}, {sketch, "/s"}});
    // Two documents recorded in one call give a single change signal.
    EXPECT_EQ(changes, 1);
    // Three seconds outlast the save delay, so the file exists and can be removed.
    mac.loop.advance(3);
    ASSERT_TRUE(mac.files.removeItem(file));

    // Still open: nothing recorded, no save.
    mac.loop.advance(60);
    service.noteOpenDocuments({{editor, "/a"}, {sketch, "/s"}});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(service.saveDebounce.work, nullptr);

    // Closed, then open again later: recorded again with the later time.
    service.noteOpenDocuments({{editor, "/b"}});
    service.noteOpenDocuments({{editor, "/a"}});
    EXPECT_EQ(service.data().seen.at(editor).front(), JumpListFile("/a", mac.loop.now()));
    service.noteOpenDocuments({});
    service.noteOpenDocuments({{sketch, "/s"}});  // the newest entry already: no change
    // One change came from the first call, one from "/b" and one from "/a" opened again. The empty
    // set and the return of "/s" add none.
    EXPECT_EQ(changes, 3);
}

TEST_F(JumpLists, QueriesAskForTheApplicationsDocumentTypesUsedInThirtyDays) {
    JumpListService service(platform, diagnostics);
    service.startQuery(editor, std::nullopt);
    const auto queries = mac.spotlight.queries();
    ASSERT_EQ(queries.size(), 1u);
    using P = platform::MetadataPredicate;
    auto type = [](const char* t) { return P::equal("kMDItemContentTypeTree", t); };
    // The declared type, then the declared type of each extension that has one; "txt" is too
    // general, "MD" is "md" again.
    EXPECT_EQ(queries[0].predicate,
              P::andOf({P::greaterOrEqual("kMDItemLastUsedDate", ago(30 * 86400)),
                        P::orOf({type("com.example.note"), type("net.daringfireball.markdown")})}));
    EXPECT_EQ(queries[0].scopes, std::vector<std::string>{"NSMetadataQueryUserHomeScope"});
    ASSERT_EQ(queries[0].sort.size(), 1u);
    // Newest first matters because the results are cut off at a limit: what is lost is then the
    // oldest.
    EXPECT_FALSE(queries[0].sort[0].ascending);

    // No usable types: an empty collection at once and no query for 300 s.
    service.startQuery(bare, std::nullopt);
    EXPECT_EQ(mac.spotlight.queries().size(), 1u);
    ASSERT_TRUE(service.found().contains(bare));
    EXPECT_TRUE(service.found().at(bare).files.empty());
    // Not installed and no path: nothing recorded, so the next request tries again.
    service.startQuery("com.example.Gone", std::nullopt);
    EXPECT_FALSE(service.found().contains("com.example.Gone"));
}

TEST_F(JumpLists, AtMostTwoQueriesRunAndAFreshCollectionIsReused) {
    // A slow gathering keeps the first two queries running while the third is asked for.
    mac.spotlight.gatheringDelay = 2;
    JumpListService service(platform, diagnostics);
    service.startQuery(editor, std::nullopt);
    service.startQuery(viewer, std::nullopt);
    service.startQuery(sketch, std::nullopt);  // dropped, not queued
    EXPECT_EQ(service.runningQueryCount(), 2u);
    mac.loop.advance(2);
    EXPECT_EQ(service.runningQueryCount(), 0u);
    EXPECT_FALSE(service.found().contains(sketch));
    EXPECT_EQ(mac.spotlight.mostRunning(), 2u);

    // Collected at 2 s; the time-out at 5 s does nothing more.
    int changes = 0;
    auto connection = service.changed.connect([&] { ++changes; });
    mac.loop.advance(4);
    EXPECT_EQ(changes, 0);

    // Fresh for 300 s after the collection, whether running or collected.
    service.startQuery(editor, std::nullopt);
    // The clock stood at 6 s and the collection was made at 2 s. This reaches 301 s, when it is
    // 299 s old and still reused; one second more makes it 300 s old and lets a new query start.
    mac.loop.advance(295);
    service.startQuery(editor, std::nullopt);
    EXPECT_EQ(mac.spotlight.queries().size(), 2u);
    mac.loop.advance(1);
    service.startQuery(editor, std::nullopt);
    service.startQuery(editor, std::nullopt);  // its query runs
    EXPECT_EQ(mac.spotlight.queries().size(), 3u);
}

TEST_F(JumpLists, AQueryIsGivenUpAfterFiveSecondsWithWhatItGathered) {
    for (int i = 0; i < 3; ++i) mac.spotlight.addDocument(doc("n" + std::to_string(i) + ".note"), {"com.example.note"}, ago(100 + i));
    // Gathering never finishes here, so only the time-out can end the query. Two of the three
    // notes have arrived by then, which is why n2 is missing from the result.
    mac.spotlight.gatheringDelay = std::numeric_limits<double>::infinity();
    mac.spotlight.resultsBeforeGathered = 2;
    JumpListService service(platform, diagnostics);
    service.startQuery(editor, std::nullopt);
    mac.loop.advance(4.9);
    EXPECT_EQ(service.runningQueryCount(), 1u);
    mac.loop.advance(0.1);
    EXPECT_EQ(service.runningQueryCount(), 0u);
    EXPECT_EQ(paths(service.found().at(editor).files), (std::vector{home + "/Documents/n0.note", home + "/Documents/n1.note"}));
    const auto record = mac.spotlight.queries().at(0);
    EXPECT_TRUE(record.stopped);
    EXPECT_TRUE(record.updatesDisabled);

    // A query that does not start is collected at once, empty.
    mac.spotlight.startFails = true;
    service.startQuery(sketch, std::nullopt);
    EXPECT_EQ(service.runningQueryCount(), 0u);
    EXPECT_TRUE(service.found().at(sketch).files.empty());
}

TEST_F(JumpLists, ResultsAreBoundedAndKeptOnlyForFilesTheApplicationOpensByDefault) {
    // Newest first: a file without extension, one of another application, an item without a
    // path, something that is no item, then 500 notes.
    mac.spotlight.addDocument(home + "/README", {"com.example.note"}, ago(1));
    // Its types match Editor's query, but ".png" files open in Viewer, so it is left out of
    // Editor's list and turns up in Viewer's further down.
    mac.spotlight.addDocument(home + "/picture.png", {"com.example.note", "public.image"}, ago(2));
    mac.spotlight.addItem({{"kMDItemContentTypeTree", platform::PropertyValue::Array{"com.example.note"}},
                           {"kMDItemLastUsedDate", ago(3)}});
    mac.spotlight.addNonItem();
    // The upper-case extension still has to lead to Editor, which declares "note" in lower case.
    for (int i = 0; i < 500; ++i)
        mac.spotlight.addDocument(home + "/n" + std::to_string(1000 + i) + ".NOTE", {"com.example.note"}, ago(10 + i));
    // One day past the thirty days the query asks for.
    mac.spotlight.addDocument(home + "/old.note", {"com.example.note"}, ago(31 * 86400));
    // Outside the home folder, the scope of the query. Used 4 s ago, it would come before the
    // notes if it were let in.
    mac.spotlight.addDocument("/Volumes/Other/x.note", {"com.example.note"}, ago(4));

    JumpListService service(platform, diagnostics);
    service.startQuery(editor, std::nullopt);
    mac.loop.advance(1);
    const auto& files = service.found().at(editor).files;
    ASSERT_EQ(files.size(), 30u);
    EXPECT_EQ(files.front(), JumpListFile(home + "/n1000.NOTE", ago(11)));  // used 10 s before the start
    // Thirty files are kept at most, and examining stops at 120 results even if fewer were kept.
    // The second limit is what ends the search through the images below.
    EXPECT_LE(mac.spotlight.queries().at(0).examined, 120u);

    // Images nobody opens: the first 120 results are examined, the rest are never reached.
    for (int i = 0; i < 200; ++i) mac.spotlight.addDocument(home + "/p" + std::to_string(i) + ".jpg", {"public.image"}, ago(5));
    service.startQuery(viewer, std::nullopt);
    mac.loop.advance(1);
    EXPECT_EQ(mac.spotlight.queries().back().examined, 120u);
    EXPECT_EQ(paths(service.found().at(viewer).files), std::vector{home + "/picture.png"});
}

TEST_F(JumpLists, TheDefaultApplicationOfAnExtensionIsAskedOnce) {
    // Both files carry both types, so the queries of Editor and of Sketch each match them, and
    // only the default application decides who keeps them.
    mac.spotlight.addDocument(home + "/a.note", {"com.example.note", "com.example.sketch"}, ago(2));
    mac.spotlight.addDocument(home + "/b.note", {"com.example.note", "com.example.sketch"}, ago(1));
    JumpListService service(platform, diagnostics);
    service.startQuery(editor, std::nullopt);
    mac.loop.advance(1);
    EXPECT_EQ(service.found().at(editor).files.size(), 2u);

    // Sketch now claims ".note" too, first among the installed editors; the cached answer holds.
    auto s = scenario(mac);
    // The new list is built from copies before it replaces the old one, so installed[0] is still
    // Editor here.
    s.installed = {app(sketch, "Sketch", {{"Both", "Editor", {"com.example.sketch"}, {"note", "sketch"}}}), s.installed[0]};
    mac.load(s);
    // The workspace itself now answers Sketch, so the empty list below can only come from the
    // answer the service remembered for ".note".
    ASSERT_EQ(mac.workspace.urlForApplicationToOpen(home + "/a.note"), "/Applications/Sketch.app");
    service.startQuery(sketch, std::nullopt);
    mac.loop.advance(1);
    EXPECT_TRUE(service.found().at(sketch).files.empty());
}

TEST_F(JumpLists, EntriesForAMenu) {
    JumpListService service(platform, diagnostics);
    const auto a = doc("a.note"), b = doc("b.note"), pinned = doc("pinned.note");
    mac.spotlight.addDocument(b, {"com.example.note"}, ago(50));
    service.startQuery(editor, std::nullopt);
    mac.loop.advance(1);
    // The second path has no file behind it; it is recorded as seen but left out of the menu.
    service.noteOpenDocuments({{editor, a}, {editor, home + "/deleted.note"}});
    service.changeData([&](JumpListData& data) { data.pin(pinned, editor); });

    auto lists = service.recentFiles(editor, 10);
    EXPECT_EQ(paths(lists.pinned), std::vector{pinned});
    // "a" was seen open just now and comes before "b", last used 50 s before the query. The pinned
    // file is listed apart from both.
    EXPECT_EQ(paths(lists.recent), (std::vector{a, b}));
    // The limit applies to the recent files alone; pinned ones are returned even at 0.
    lists = service.recentFiles(editor, 0);
    EXPECT_EQ(paths(lists.pinned), std::vector{pinned});
    EXPECT_TRUE(lists.recent.empty());
}

TEST_F(JumpLists, OpeningAnEntry) {
    JumpListService service(platform, diagnostics);
    // A missing file gives a beep and stops there: no request reaches the workspace and no use is
    // recorded.
    service.open(home + "/missing.note", editor, std::nullopt);
    EXPECT_EQ(mac.beeper.beeps, 1);
    EXPECT_TRUE(mac.workspace.requests().empty());
    EXPECT_FALSE(service.data().seen.contains(editor));

    const auto path = doc("My Note.note");
    service.open(path, editor, std::nullopt);
    ASSERT_EQ(mac.workspace.requests().size(), 1u);
    const auto request = mac.workspace.requests()[0];
    EXPECT_EQ(request.application, "/Applications/Editor.app");
    EXPECT_EQ(request.urls, std::vector<std::string>{"file://" + home + "/Documents/My%20Note.note"});
    EXPECT_TRUE(request.configuration.activates);
    EXPECT_EQ(service.data().seen.at(editor).front().path, path);
    // Opening only schedules the save, whereas pinning through the panel writes at once.
    EXPECT_NE(service.saveDebounce.work, nullptr);

    // The application cannot be located: the file's default application, no log.
    service.open(path, "com.example.Gone", std::nullopt);
    EXPECT_EQ(mac.workspace.requests().back().kind, sim::SimWorkspace::Request::Kind::url);

    // The open fails: a warning, the use stays recorded.
    auto s = scenario(mac);
    s.installed[0].launchError = "damaged";
    mac.load(s);
    service.open(path, editor, std::nullopt);
    mac.loop.advance(1);
    ASSERT_FALSE(diagnostics.log.entries.empty());
    EXPECT_EQ(diagnostics.log.entries.back().message, "jump list open failed");
}

TEST_F(JumpLists, PinningThroughThePanel) {
    JumpListService service(platform, diagnostics);
    // The simulated panel needs its answer before it is shown. No value stands for a cancelled
    // panel, after which nothing is written.
    mac.panels.answerOpen(std::nullopt);
    service.pinFilesWithPanel(editor, "Editor");
    EXPECT_FALSE(mac.files.exists(file));
    ASSERT_EQ(mac.panels.openShown.size(), 1u);
    const auto options = mac.panels.openShown[0];
    EXPECT_EQ(options.message, "Choose files to pin to the Editor jump list");
    EXPECT_TRUE(options.allowsMultipleSelection);
    EXPECT_TRUE(options.canChooseDirectories);
    EXPECT_EQ(mac.application.activationsIgnoringOtherApps, 1);

    mac.panels.answerOpen(std::vector<std::string>{"/b.note", "/a.note", "/Folder"});
    service.pinFilesWithPanel(editor, "Editor");
    // Pins keep the order in which the panel returned them and are not sorted, and a folder can be
    // pinned like a file.
    EXPECT_EQ(service.data().pinned.at(editor), (std::vector<std::string>{"/b.note", "/a.note", "/Folder"}));
    EXPECT_TRUE(mac.files.exists(file));  // saved at once
}
