/*
 * Checks the search model from typed text to opened row: matching, ranking, the document query,
 * the history and the rows shown for blank text. setQuery rebuilds the application, pane and web
 * rows at once, while documents arrive later from a simulated Spotlight query that starts after a
 * typing pause, so cases advance the loop before reading them. Opening a row acts by its kind,
 * records it in the history and closes the search. The history is written to the simulated
 * defaults and read back when a new model is made. The fixture builds the settings store and the
 * catalog first, because each model works on both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/SearchModel.h"
#include "app/tracking/AppCatalog.h"
#include "core/Json.h"
#include "core/Localization.h"
#include "core/SearchHistory.h"
#include "core/Text.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

using Kind = SearchHistoryEntry::Kind;
using Strings = std::vector<std::string>;
namespace Attribute = platform::MetadataAttribute;

const Strings documentTypes = {"public.plain-text", "public.text", "public.data", "public.item", "public.content"};

// The name is the last path component without its extension: the 5 taken off covers the slash and
// ".app". "/Applications/Safari.app" has 24 characters and its last slash at 13, so 24 - 13 - 5 =
// 6 leaves "Safari". The path must therefore contain a slash and end in ".app".
sim::InstalledApp installed(const std::string& bundleID, const std::string& path) {
    sim::InstalledApp app;
    app.bundleID = bundleID;
    app.path = path;
    app.name = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 5);
    return app;
}

// A Mac with a few applications (Safari the default browser) and the search model over them.
struct Search : test::SimTest {
    test::Recorded recorded{mac};
    platform::Platform platform = mac.platform();
    DiagnosticsCenter diagnostics{platform};
    const std::string home = mac.files.homeDirectory();
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<AppCatalog> catalog;
    IconCache icons{mac.icons};
    // Declared after the store, the catalog and the icons it is built on, so it is destroyed
    // before them.
    std::unique_ptr<SearchModel> model;
    std::vector<std::pair<std::string, std::optional<std::string>>> launched;
    int closed = 0;

    Search() {
        sim::Scenario s;
        s.displays = mac.desktop.displays();
        s.installed = {installed("com.apple.Safari", "/Applications/Safari.app"),
                       installed("com.example.Sales", "/Applications/Sales Desk.app"),
                       installed("com.example.Safe", "/Applications/SafeBox.app"),
                       installed("com.example.Notes", "/Applications/Notes.app"),
                       installed("com.kakao.Talk", "/Applications/카카오톡.app")};
        s.defaultBrowser = "com.apple.Safari";
        mac.load(s);
        // A bundle without an identifier.
        mac.files.addBundle({"/Applications/Sandbox.app", {}});
        // The store and the catalog are made after the scenario is loaded, and the refresh is
        // settled here, so each case starts with a filled catalog.
        store = std::make_unique<SettingsStore>(platform, diagnostics);
        catalog = std::make_unique<AppCatalog>(platform);
        catalog->refresh(true);
        settle();
    }

    // Replaces the current model with a new one on the same store, catalog and defaults. A second
    // call thus acts like a new start of the program, and a reference from an earlier call is left
    // dangling.
    SearchModel& make() {
        model = std::make_unique<SearchModel>(platform, *store, *catalog, icons);
        model->onLaunchApp = [this](const std::string& target, const std::optional<std::string>& path) {
            launched.emplace_back(target, path);
        };
        model->onClose = [this] { ++closed; };
        return *model;
    }

    // Puts the document both on the disk and into the Spotlight index. Both are needed because
    // query results come from the index, while history rows depend on the file itself. daysAgo
    // becomes the date that places the document in the newest-first order.
    std::string document(const std::string& relative, double daysAgo, Strings types = documentTypes) {
        const std::string path = home + "/" + relative;
        EXPECT_TRUE(mac.files.createDirectory(path.substr(0, path.rfind('/'))));
        EXPECT_TRUE(mac.files.writeAtomically(path, "x"));
        mac.spotlight.addDocument(path, std::move(types), mac.loop.now().addingTimeInterval(-daysAgo * 86400));
        return path;
    }

    static Strings titles(const std::vector<SearchResult>& rows, std::optional<Kind> kind = std::nullopt) {
        Strings out;
        for (const auto& row : rows)
            if (!kind || row.kind == *kind) out.push_back(row.title);
        return out;
    }
    static std::vector<Kind> kinds(const std::vector<SearchResult>& rows) {
        std::vector<Kind> out;
        for (const auto& row : rows) out.push_back(row.kind);
        return out;
    }
    // Reads the defaults and not the model, so a comparison with history() shows that a change was
    // really written. Without stored data it returns an empty list.
    std::vector<SearchHistoryEntry> storedHistory() {
        const auto data = mac.defaults.standard().data(SearchModel::historyKey);
        if (!data.value) return {};
        return SearchHistory::decode(std::string(data.value->begin(), data.value->end())).entries;
    }
    Strings openedURLs() const {
        Strings out;
        for (const auto& r : mac.workspace.requests())
            if (r.kind == sim::SimWorkspace::Request::Kind::url) out.insert(out.end(), r.urls.begin(), r.urls.end());
        return out;
    }
    // Types the text, waits out the pause that starts the document query and its gathering.
    void typeAndWait(const std::string& text) {
        model->setQuery(text);
        // The two delays follow one another: gathering begins only when the typing pause is over.
        mac.loop.advance(SearchModel::fileQueryDelay + mac.spotlight.gatheringDelay);
    }
};

}  // namespace

TEST_F(Search, ResultsAreApplicationsThenPanesThenTheWebAndShortTextsQueryNoDocuments) {
    auto& m = make();
    const struct {
        const char* text;
        size_t queries;  // document queries started once typing paused
    } cases[] = {
        {"sa", 0},
        {" saf ", 1},
        {"소리", 1},  // two characters outside ASCII are enough
        {"ㅋ", 0},
        {"zzzz", 1},  // nothing matches: the web row alone
    };
    for (const auto& c : cases) {
        const size_t before = mac.spotlight.queries().size();
        m.setQuery(c.text);
        // One second is longer than the typing pause, so a query that is going to start has
        // started by the time it is counted. The count is a difference because the simulator keeps
        // the queries of earlier texts too.
        mac.loop.advance(1);
        EXPECT_EQ(mac.spotlight.queries().size() - before, c.queries) << c.text;

        const auto& rows = m.results();
        ASSERT_FALSE(rows.empty()) << c.text;
        // Relies on the declaration order of Kind being the order of display. A new kind put
        // elsewhere in the enum would change what this comparison means.
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                                   [](const auto& a, const auto& b) { return a.kind < b.kind; }))
            << c.text;
        const auto& web = rows.back();
        EXPECT_EQ(web.kind, Kind::web);
        // The blanks around " saf " are dropped before the text becomes the target and the title.
        // They do not count towards the length either: "saf" has the three ASCII characters that
        // start a query, "sa" does not.
        EXPECT_EQ(web.target, Text::trimmingWhitespaceAndNewlines(c.text));
        EXPECT_EQ(web.title, "Search the web for “" + web.target + "”");
        EXPECT_EQ(web.subtitle, "Web search · Safari");
        EXPECT_EQ(web.symbol, "magnifyingglass");
        EXPECT_EQ(m.visibleRows(), rows);
    }
    m.setQuery("sa");
    // The four names match equally well, so they come in alphabetical order.
    EXPECT_EQ(titles(m.results(), Kind::app), (Strings{"Safari", "SafeBox", "Sales Desk", "Sandbox"}));
    EXPECT_EQ(titles(m.results(), Kind::setting), (Strings{"Lock Screen"}));  // "screen saver"
    // A lone consonant finds names whose syllables begin with it, as 카 begins with ㅋ.
    m.setQuery("ㅋ");
    EXPECT_EQ(titles(m.results(), Kind::app), (Strings{"카카오톡"}));

    // Blanks alone are no text: the empty state, and no query.
    const size_t before = mac.spotlight.queries().size();
    m.setQuery("  \n");
    mac.loop.advance(1);
    EXPECT_TRUE(m.results().empty());
    EXPECT_EQ(m.visibleRows(), m.emptyStateRows());
    EXPECT_EQ(mac.spotlight.queries().size(), before);
    EXPECT_EQ(mac.spotlight.runningCount(), 0u);
}

TEST_F(Search, ApplicationRowsCarryTheirBundleAndLaunchesRankThemHigher) {
    auto& m = make();
    m.setQuery("sa");
    // A reference into the model's rows, so it is read in full before the next setQuery rebuilds
    // them.
    const auto& safari = m.results().front();
    EXPECT_EQ(safari.target, "com.apple.Safari");
    EXPECT_EQ(safari.subtitle, "App");
    EXPECT_EQ(safari.path, "/Applications/Safari.app");
    EXPECT_EQ(safari.icon, mac.icons.iconForFile("/Applications/Safari.app"));
    EXPECT_EQ(safari.symbol, std::nullopt);
    // Without an identifier the bundle's path is the target. Such a row is also recorded in the
    // history by that path.
    EXPECT_EQ(m.results()[3].target, "/Applications/Sandbox.app");  // no bundle identifier

    store->recordLaunch("com.example.Sales");
    // Setting the same text again changes nothing, so another text has to come between for the new
    // launch count to reach the ranking.
    m.setQuery("s");
    m.setQuery("sa");
    EXPECT_EQ(titles(m.results(), Kind::app), (Strings{"Sales Desk", "Safari", "SafeBox", "Sandbox"}));
}

TEST_F(Search, PanesAreFoundByTitleAndKeywordsAtMostFour) {
    auto& m = make();
    // The Korean words find panes while the interface is English, so matching does not depend on
    // the language shown. For "lock" the pane with the word in its title comes before the one
    // found by a keyword.
    const struct {
        const char* text;
        Strings panes;
    } cases[] = {
        {"wifi", {"Wi-Fi"}},
        {"소리", {"Sound"}},
        {"lock", {"Lock Screen", "Date & Time"}},
        {"사용", {"Users & Groups", "Accessibility"}},
        {"dark", {"Appearance"}},
        // Seven panes score alike (a title or a keyword starts with "s"): the first four by title.
        {"s", {"Keyboard", "Lock Screen", "Printers & Scanners", "Privacy & Security"}},
    };
    for (const auto& c : cases) {
        m.setQuery(c.text);
        EXPECT_EQ(titles(m.results(), Kind::setting), c.panes) << c.text;
    }
    m.setQuery("wifi");
    // No application matches "wifi", so the pane is the first row. It carries a symbol and no
    // icon, the reverse of an application row.
    const auto& wifi = m.results().front();
    EXPECT_EQ(wifi.target, "com.apple.wifi-settings-extension");
    EXPECT_EQ(wifi.subtitle, "System Settings");
    EXPECT_EQ(wifi.symbol, "wifi");
    EXPECT_EQ(wifi.icon, std::nullopt);
}

TEST_F(Search, TheDocumentQueryStartsOnceTypingPausesAndShowsFiveDocuments) {
    // Report 1 is the newest and Report 7 the oldest, so the numbers show both the order and the
    // limit of five.
    for (int i = 1; i <= 7; ++i) document("Documents/Report " + std::to_string(i) + ".txt", i);
    // Both bundles are newer than the documents and would head the list if they got through. The
    // first passes the query's predicate, since its types do not name an application, and has to
    // be dropped by the model; the second is excluded by the predicate.
    document("Downloads/Report Maker.app", 0.5, {"com.apple.package"});  // a bundle Spotlight does not call one
    document("Applications/Report Tool.app", 0.1, {"com.apple.application-bundle", "com.apple.application"});
    auto& m = make();

    for (const char* text : {"r", "re", "rep", "repo"}) {
        m.setQuery(text);
        mac.loop.advance(0.1);
    }
    // 0.1 s has already passed since "repo", so this makes 0.24 s, and the next step completes the
    // pause of 0.25 s. The earlier texts were each replaced after 0.1 s, which is why a single
    // query starts.
    mac.loop.advance(0.14);
    EXPECT_TRUE(mac.spotlight.queries().empty());
    mac.loop.advance(0.01);
    ASSERT_EQ(mac.spotlight.queries().size(), 1u);
    const auto query = mac.spotlight.queries().front();
    using platform::MetadataPredicate;
    // The asterisks on both sides let the text match anywhere in the name, not just at its start.
    EXPECT_EQ(query.predicate,
              MetadataPredicate::andOf({MetadataPredicate::likeInsensitive(Attribute::displayName, "*repo*"),
                                        MetadataPredicate::notOf(MetadataPredicate::equal(
                                            Attribute::contentTypeTree, "com.apple.application"))}));
    EXPECT_EQ(query.scopes, (Strings{platform::MetadataScope::userHome}));
    ASSERT_EQ(query.sort.size(), 1u);
    EXPECT_EQ(query.sort[0].attribute, Attribute::lastUsedDate);
    EXPECT_FALSE(query.sort[0].ascending);
    // The query is running but still gathering, and its documents are taken over when gathering
    // ends.
    EXPECT_TRUE(m.files().empty());

    mac.loop.advance(mac.spotlight.gatheringDelay);
    EXPECT_EQ(titles(m.files()), (Strings{"Report 1.txt", "Report 2.txt", "Report 3.txt", "Report 4.txt", "Report 5.txt"}));
    EXPECT_EQ(titles(m.results(), Kind::file), titles(m.files()));
    EXPECT_EQ(m.results().back().kind, Kind::web);
    const auto& first = m.files().front();
    EXPECT_EQ(first.target, home + "/Documents/Report 1.txt");
    EXPECT_EQ(first.subtitle, "Document · ~/Documents");
    EXPECT_EQ(first.icon, mac.icons.iconForFile(first.target));
    // The query is stopped once its results have been read, so later changes to the index do not
    // alter the rows.
    EXPECT_EQ(mac.spotlight.runningCount(), 0u);
    EXPECT_TRUE(mac.spotlight.queries().front().stopped);
}

TEST_F(Search, OnlyTheFirstThirtyResultsAreLookedAt) {
    // Thirty results that give no row (bundles, items without a path, non-items), then a document.
    for (int i = 0; i < 10; ++i) document("Bundles/Report " + std::to_string(i) + ".app", 1, {"com.apple.package"});
    for (int i = 0; i < 19; ++i) {
        mac.spotlight.addItem({{Attribute::displayName, "Report " + std::to_string(i)},
                               {Attribute::lastUsedDate, mac.loop.now().addingTimeInterval(-2 * 86400)}});
    }
    // Newest first, Report A, ten bundles and nineteen items without a path make 1 + 10 + 19 = 30.
    // Report Z, three days old, comes after them and is not reached.
    document("Report A.txt", 0.5);
    document("Report Z.txt", 3);
    mac.spotlight.addNonItem();
    mac.spotlight.addNonItem();
    auto& m = make();
    typeAndWait("report");
    EXPECT_EQ(titles(m.files()), (Strings{"Report A.txt"}));
    // The limit counts results looked at, not rows produced: the search ends at 30 even though one
    // row was found and five would fit.
    EXPECT_EQ(mac.spotlight.queries().back().examined, 30u);
}

TEST_F(Search, AQueryEndingAfterTheTextChangedLeavesTheDocumentRowsAlone) {
    document("Report.txt", 1);
    document("Repair.txt", 2);
    auto& m = make();
    typeAndWait("rep");
    const auto before = m.files();
    ASSERT_EQ(titles(before), (Strings{"Report.txt", "Repair.txt"}));

    // "repo" starts its query; "report" is typed 0.1 s later, and the query ends 0.2 s after
    // that, before the pause after "report" is over.
    m.setQuery("repo");
    mac.loop.advance(SearchModel::fileQueryDelay + 0.1);
    m.setQuery("report");
    mac.loop.advance(0.22);
    // Index 1 is the query for "repo", after the one for "rep". The clock is 0.22 s past "report",
    // short of the 0.25 s pause, so the third query has not started.
    EXPECT_TRUE(mac.spotlight.queries()[1].gathered);
    EXPECT_EQ(m.files(), before);
    // Document rows are not filtered by the new text in the meantime: Repair.txt stays under
    // "report" until the next query has ended.
    EXPECT_EQ(titles(m.results(), Kind::file), titles(before));

    mac.loop.advance(1);
    EXPECT_EQ(titles(m.files()), (Strings{"Report.txt"}));
    // The next query starts only after the one before it has ended or been stopped, so two do not
    // run side by side.
    EXPECT_EQ(mac.spotlight.mostRunning(), 1u);

    // Clearing the text empties the rows at once and stops a running query when the pause ends.
    m.setQuery("repa");
    mac.loop.advance(SearchModel::fileQueryDelay);
    EXPECT_EQ(mac.spotlight.runningCount(), 1u);
    m.setQuery("");
    EXPECT_TRUE(m.results().empty());
    EXPECT_TRUE(m.files().empty());
    mac.loop.advance(SearchModel::fileQueryDelay);
    EXPECT_EQ(mac.spotlight.runningCount(), 0u);
}

TEST_F(Search, AQueryThatCannotStartOrNeverEndsShowsNoDocuments) {
    document("Report.txt", 1);
    auto& m = make();
    mac.spotlight.startFails = true;
    typeAndWait("report");
    EXPECT_TRUE(m.files().empty());
    // A failed start is not reported in the rows; the web row remains, as for a text that finds
    // nothing.
    EXPECT_EQ(kinds(m.results()), (std::vector<Kind>{Kind::web}));

    mac.spotlight.startFails = false;
    mac.spotlight.gatheringDelay = std::numeric_limits<double>::infinity();
    // One letter fewer than before, because repeating "report" would count as no change and start
    // nothing. The loop is advanced by a fixed 60 s, since typeAndWait would add the infinite
    // gathering delay.
    m.setQuery("repor");
    mac.loop.advance(60);
    EXPECT_TRUE(m.files().empty());
    EXPECT_EQ(mac.spotlight.runningCount(), 1u);
    // Two ASCII letters are too few for a query of their own, yet the end of the pause still stops
    // the one that is running.
    m.setQuery("re");
    mac.loop.advance(SearchModel::fileQueryDelay);
    EXPECT_EQ(mac.spotlight.runningCount(), 0u);
}

TEST_F(Search, SelectionReturnsToTheTopWhenTheTextChangesOrTheRowsShrink) {
    auto& m = make();
    m.setQuery("sa");
    m.selection.set(4);
    m.setQuery("saf");  // a new text
    EXPECT_EQ(m.selection.get(), 0);
    m.selection.set(2);
    m.setQuery("saf");  // the same text changes nothing
    EXPECT_EQ(m.selection.get(), 2);

    // Rows of the documents found for "safar" stay until the query for "safari" finds none.
    document("Safar Notes.txt", 1);
    document("Safar Tips.txt", 2);
    typeAndWait("safar");
    m.setQuery("safari");
    ASSERT_EQ(kinds(m.results()), (std::vector<Kind>{Kind::app, Kind::file, Kind::file, Kind::web}));
    // Index 3 is the web row, the last of four. When both documents go, two rows are left and 3
    // lies past the end. The selection then returns to 0 and is not moved to the last row, unlike
    // a step with the arrow keys.
    m.selection.set(3);
    int told = 0;
    // Connected after setQuery, so the notice counted here comes from the end of the document
    // query and not from the typing.
    auto connection = m.published.connect([&] { ++told; });
    mac.loop.advance(1);
    EXPECT_EQ(kinds(m.results()), (std::vector<Kind>{Kind::app, Kind::web}));
    EXPECT_EQ(m.selection.get(), 0);
    EXPECT_GT(told, 0);

    m.selection.set(9);
    m.openSelected();  // out of range: nothing
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(m.history().empty());
}

TEST_F(Search, OpeningARowActsByKindRecordsItAndCloses) {
    const std::string notes = document("Notes.txt", 1);
    auto& m = make();
    typeAndWait("notes");
    // A copy, because the setQuery for "wifi" below replaces the model's rows.
    auto rows = m.results();
    ASSERT_EQ(kinds(rows), (std::vector<Kind>{Kind::app, Kind::file, Kind::web}));
    m.setQuery("wifi");
    // The pane goes between the application and the document, so the loop opens one row of each
    // kind in the order of display.
    rows.insert(rows.begin() + 1, m.results().front());
    for (const auto& row : rows) m.open(row);

    EXPECT_EQ(launched, (decltype(launched){{"com.example.Notes", "/Applications/Notes.app"}}));
    // Three addresses for four rows: the application goes through onLaunchApp instead. The web
    // address is built from the row's own target, "notes", although the current text is "wifi" by
    // then.
    EXPECT_EQ(openedURLs(), (Strings{"x-apple.systempreferences:com.apple.wifi-settings-extension",
                                     "file://" + home + "/Notes.txt", "https://www.google.com/search?q=notes"}));
    EXPECT_EQ(closed, 4);
    const auto now = mac.loop.now();
    // The reverse of the order of opening. All four dates are equal because the clock stands
    // still, so the order comes from the insertion and not from sorting by date.
    const std::vector<SearchHistoryEntry> expected = {{Kind::web, "notes", "notes", now},
                                                      {Kind::file, notes, "Notes.txt", now},
                                                      {Kind::setting, "com.apple.wifi-settings-extension", "Wi-Fi", now},
                                                      {Kind::app, "com.example.Notes", "Notes", now}};
    EXPECT_EQ(m.history(), expected);
    EXPECT_EQ(storedHistory(), expected);

    // Without its callbacks an application row launches nothing but is still recorded.
    m.onLaunchApp = nullptr;
    m.onClose = nullptr;
    m.selection.set(0);
    m.setQuery("safari");
    // Goes by the selected index, where the loop above passed rows directly. Both ways lead to the
    // same recording, and the empty callbacks are simply not called.
    m.openSelected();
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(m.history().front().target, "com.apple.Safari");
}

TEST_F(Search, TheWebRowUsesTheChosenEngineElseTheInterfaceLanguage) {
    auto& m = make();
    // Nothing has been chosen in the settings yet, so the interface language decides. It is read
    // at each call: the same model gives another engine as soon as the language changes.
    EXPECT_EQ(m.effectiveWebSearchEngine(), WebSearchEngine::google);
    Localization::shared().use("ko");
    EXPECT_EQ(m.effectiveWebSearchEngine(), WebSearchEngine::naver);
    // Back to English for the cases that follow, since the language is shared by the process. It
    // also makes the next result meaningful: in English the language alone would give the other
    // engine.
    Localization::shared().use("en");
    auto settings = store->settings();
    settings.webSearchEngine = WebSearchEngine::naver;
    store->setSettings(settings);
    EXPECT_EQ(m.effectiveWebSearchEngine(), WebSearchEngine::naver);
    // The outer blanks are trimmed and the rest is percent-encoded as UTF-8. "+" has to become %2B
    // and "&" %26, because in a query string they would be read as a space and as the start of
    // another parameter. The history keeps the plain text.
    m.setQuery(" C++ & 한글 ");
    m.open(m.results().back());
    EXPECT_EQ(openedURLs(), (Strings{"https://search.naver.com/search.naver?query=C%2B%2B%20%26%20%ED%95%9C%EA%B8%80"}));
    EXPECT_EQ(m.history().front().title, "C++ & 한글");
}

TEST_F(Search, TheWebSubtitleNamesTheDefaultBrowser) {
    auto& m = make();
    EXPECT_EQ(m.webSearchSubtitle(), "Web search · Safari");
    // Only the trailing ".app" goes.
    mac.desktop.install(installed("com.example.Web", "/Applications/Web.app Tools.app"));
    mac.desktop.setDefaultBrowser("com.example.Web");
    EXPECT_EQ(m.webSearchSubtitle(), "Web search · Web.app Tools");
    mac.desktop.setDefaultBrowser(std::nullopt);
    // Without a default browser the separator goes along with the name, so no dangling dot is
    // left.
    EXPECT_EQ(m.webSearchSubtitle(), "Web search");
}

TEST_F(Search, TheHistoryKeepsOneEntryPerTargetNewestFirstAndTwenty) {
    auto& m = make();
    m.setQuery("safari");
    // A copy of the row, since the next setQuery rebuilds the results and the row is opened twice
    // afterwards.
    const auto safari = m.results().front();
    m.setQuery("notes");
    const auto notes = m.results().front();
    m.open(safari);
    mac.loop.advance(10);
    m.open(notes);
    mac.loop.advance(10);
    // Opening the same target again moves its entry to the front with the new date instead of
    // adding a third entry.
    m.open(safari);
    ASSERT_EQ(m.history().size(), 2u);
    EXPECT_EQ(m.history()[0].target, "com.apple.Safari");
    EXPECT_EQ(m.history()[0].date, mac.loop.now());
    EXPECT_EQ(m.history()[1].target, "com.example.Notes");

    // With the two applications this makes 27 entries. Those past the twentieth are dropped from
    // the old end, which leaves "text 24" down to "text 5" and neither application.
    for (int i = 0; i < 25; ++i) m.addHistory({Kind::web, "text " + std::to_string(i), "text", mac.loop.now()});
    EXPECT_EQ(m.history().size(), 20u);
    EXPECT_EQ(m.history().front().target, "text 24");
    // An entry is named by its kind and target joined with a colon, the same pair that decides
    // whether two entries are one.
    m.removeHistory("web:text 24");
    EXPECT_EQ(m.history().front().target, "text 23");
    EXPECT_EQ(storedHistory(), m.history());

    // A new model reads what was stored.
    make();
    EXPECT_EQ(model->history().size(), 19u);
}

TEST_F(Search, AStoredHistoryIsReadEntryByEntryAndKeptAsideBeforeItIsReplaced) {
    std::string stored = "[";
    for (int i = 0; i < 20; ++i) {
        // One entry of the twenty has an unknown kind. It should cost only itself and not the 19
        // around it.
        if (i == 7) stored += R"({"kind": "music", "target": "x", "title": "x", "date": 1},)";
        else stored += R"({"kind": "web", "target": "t)" + std::to_string(i) + R"(", "title": "t", "date": 1},)";
    }
    // Overwrites the comma after the last entry, which closes the array as valid JSON.
    stored.back() = ']';
    auto& defaults = mac.defaults.standard();
    defaults.set(SearchModel::historyKey, platform::PropertyValue::Data(stored.begin(), stored.end()));

    auto& m = make();
    EXPECT_EQ(m.history().size(), 19u);
    EXPECT_EQ(m.emptyStateRows().size(), 19u);
    // Reading alone keeps nothing aside; the copy is made when the stored value is about to be
    // replaced.
    EXPECT_FALSE(defaults.object(std::string(SearchModel::historyKey) + ".unreadable"));

    m.setQuery("new");
    m.open(m.results().back());
    const auto aside = defaults.data(std::string(SearchModel::historyKey) + ".unreadable");
    ASSERT_TRUE(aside.value);
    // The copy holds the original bytes, including the entry that could not be read, which the new
    // value no longer contains.
    EXPECT_EQ(std::string(aside.value->begin(), aside.value->end()), stored);
    // The 19 readable entries and the one just opened.
    EXPECT_EQ(storedHistory().size(), 20u);

    // Data that is not a history at all starts an empty one, and is kept aside the same way.
    const std::string notAHistory = R"({"kind": "web"})";
    // The first value is valid JSON but an object instead of an array; the second is a number and
    // not data at all. Each must be kept with its own type, so the check below compares whole
    // property values and not bytes.
    for (const auto& unreadable : {platform::PropertyValue(platform::PropertyValue::Data(notAHistory.begin(), notAHistory.end())),
                                   platform::PropertyValue(int64_t{5})}) {
        // Each round starts without a kept copy, so the one found afterwards was made in that
        // round.
        defaults.remove(std::string(SearchModel::historyKey) + ".unreadable");
        defaults.set(SearchModel::historyKey, unreadable);
        make().addHistory({Kind::web, "x", "x", mac.loop.now()});
        EXPECT_EQ(defaults.object(std::string(SearchModel::historyKey) + ".unreadable"), unreadable);
        EXPECT_EQ(model->history().size(), 1u);
    }
}

TEST_F(Search, TheEmptyStateShowsTheHistoryThatStillResolves) {
    const std::string report = document("Report.txt", 1);
    const Date at = mac.loop.now().addingTimeInterval(-3600);
    // One entry for each way a row can resolve. An application has to be found in the catalog by
    // its identifier and a document has to exist on the disk, or the entry is hidden. Panes and
    // web searches are shown in any case.
    const std::vector<SearchHistoryEntry> history = {
        {Kind::app, "com.example.Gone", "Gone", at},
        {Kind::app, "com.apple.Safari", "My Browser", at},
        {Kind::app, "/Applications/Sandbox.app", "Sandbox", at},  // recorded by its path: never found
        {Kind::file, home + "/Deleted.txt", "Deleted.txt", at},
        {Kind::file, report, "Report.txt", at},
        {Kind::setting, "com.apple.Sound-Settings.extension", "Old Title", at},
        {Kind::setting, "com.example.Retired", "Retired Pane", at},
        {Kind::web, "weather", "weather", at},
    };
    // Has to be stored before make(), because the model reads its history when it is made.
    mac.defaults.standard().set(SearchModel::historyKey, [&] {
        const std::string text = SearchHistory::encode(history);
        return platform::PropertyValue::Data(text.begin(), text.end());
    }());
    auto& m = make();
    m.setQuery("   ");

    const auto rows = m.visibleRows();
    // An application keeps the title it was recorded with, while a known pane takes its current
    // title, so "Old Title" becomes "Sound". The unknown pane has nothing but its recorded title
    // and gets a general symbol.
    EXPECT_EQ(titles(rows), (Strings{"My Browser", "Report.txt", "Sound", "Retired Pane", "weather"}));
    for (const auto& row : rows) EXPECT_EQ(row.date, at) << row.title;
    EXPECT_EQ(rows[0].path, "/Applications/Safari.app");
    EXPECT_EQ(rows[0].subtitle, "App");
    EXPECT_EQ(rows[1].subtitle, "Document");
    EXPECT_EQ(rows[2].symbol, "speaker.wave.2");
    EXPECT_EQ(rows[3].symbol, "gearshape");
    EXPECT_EQ(rows[3].subtitle, "System Settings");
    EXPECT_EQ(rows[4].subtitle, "Web search · Safari");
    EXPECT_EQ(rows[4].symbol, "magnifyingglass");
    // Hiding is decided each time the rows are made and does not touch the history, which is why
    // the deleted document can return below.
    EXPECT_EQ(m.history(), history);  // hidden entries stay stored
    EXPECT_EQ(storedHistory(), history);

    // A document that comes back shows again.
    ASSERT_TRUE(mac.files.writeAtomically(home + "/Deleted.txt", "x"));
    // The file is put back on the disk without a Spotlight entry, and that is enough: five rows
    // become six.
    EXPECT_EQ(titles(m.emptyStateRows()).size(), 6u);
}

TEST_F(Search, WithoutHistoryTheEmptyStateShowsEightRecentApplications) {
    auto& m = make();
    // With neither a history nor recent applications there is nothing to show, not even a web row.
    EXPECT_TRUE(m.emptyStateRows().empty());

    // The first eight recent identifiers count, found or not.
    Strings recent = {"com.example.Notes", "com.example.Gone", "com.apple.Safari", "com.example.Safe",
                      "com.example.Sales", "com.kakao.Talk",   "com.example.Lost", "com.example.Missing",
                      "com.example.Ninth"};
    store->setRecentApps(recent);
    const auto rows = m.emptyStateRows();
    // Three of the first eight identifiers are not installed, which leaves 8 - 3 = 5 rows. They
    // keep the order of the recent list and are not sorted by name.
    EXPECT_EQ(titles(rows), (Strings{"Notes", "Safari", "SafeBox", "Sales Desk", "카카오톡"}));
    EXPECT_EQ(rows[1].target, "com.apple.Safari");
    EXPECT_EQ(rows[1].path, "/Applications/Safari.app");
    // The date belongs to a history entry, and these rows come from the list of recent
    // applications instead.
    EXPECT_EQ(rows[1].date, std::nullopt);
}
