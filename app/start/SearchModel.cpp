/*
 * Turns the typed text into ranked rows, opens them and keeps the history. A text change rebuilds
 * the application, pane and web rows at once through rebuildResults and schedules a delayed
 * document query; when that finishes, its rows go into files_ and rebuildResults runs again to
 * merge them. For a blank text, visibleRows builds rows from the history or the recent
 * applications instead. Deferred callbacks hold alive_ weakly and do nothing once the model is
 * gone. Changes of the text, the rows and the history are announced through published.
 */
#include "app/start/SearchModel.h"

#include <algorithm>
#include <utility>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/IconCache.h"
#include "app/start/OpenSettingsPane.h"
#include "app/tracking/AppCatalog.h"
#include "core/AppSearch.h"
#include "core/Json.h"
#include "core/Localization.h"
#include "core/SearchHistory.h"
#include "core/SettingsPane.h"
#include "core/Text.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

using Kind = SearchHistoryEntry::Kind;

// Passes a field's own change signal on to a shared one. The connection is returned as
// shared_ptr<void>, so connections for different value types fit in one vector and still run their
// own destructors.
template <class T>
std::shared_ptr<void> forward(Published<T>& field, Signal<>& to) {
    return std::make_shared<typename Signal<const T&>::ScopedConnection>(
        field.changed.connect([&to](const T&) { to.emit(); }));
}

std::string trimmed(std::string_view text) { return Text::trimmingWhitespaceAndNewlines(text); }

// Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole string comes back.
std::string lastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The folder holding the path, with "~" for the home folder; empty for a bare name.
std::string abbreviatedParent(const std::string& path, const std::string& home) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (!home.empty() && home != "/") {
        if (folder == home) return "~";
        // The added slash keeps a home of /Users/an from matching /Users/anna. With that home,
        // /Users/an/Docs/x.txt gives "~/Docs".
        if (folder.starts_with(home + "/")) return "~" + folder.substr(home.size());
    }
    return folder;
}

SearchResult webRow(std::string text, std::string title, std::string subtitle) {
    SearchResult row;
    row.kind = Kind::web;
    // The plain text and not an address: open builds the URL with the engine in effect at that
    // moment.
    row.target = std::move(text);
    row.title = std::move(title);
    row.subtitle = std::move(subtitle);
    row.symbol = "magnifyingglass";
    return row;
}

SearchResult paneRow(const SettingsPane& pane) {
    SearchResult row;
    row.kind = Kind::setting;
    row.target = pane.id;
    row.title = pane.title;
    row.subtitle = tr("System Settings");
    row.symbol = pane.symbol;
    return row;
}

}  // namespace

SearchModel::SearchModel(const platform::Platform& platform, SettingsStore& store, const AppCatalog& catalog,
                         IconCache& icons)
    : platform_(platform), store_(store), catalog_(catalog), icons_(icons),
      fileDebounce_(*platform.mainLoop, fileQueryDelay) {
    // connections_ is declared after the fields and published, so it is destroyed first, while the
    // signals it links still exist.
    connections_ = {forward(selection, published), forward(isActive, published), forward(focusToken, published)};
    // Assigned directly and not through setHistory, which would emit published and save the list
    // just read.
    history_ = store_.defaultsDecodeJSON<std::vector<SearchHistoryEntry>>(
                       historyKey,
                       [](std::string_view text, bool& complete) {
                           auto decoded = SearchHistory::decode(text);
                           complete = decoded.complete;
                           return std::optional(std::move(decoded.entries));
                       })
                   .value_or(std::vector<SearchHistoryEntry>{});
}

// The notification observer captures this, so it is removed before the members go.
SearchModel::~SearchModel() { stopFileQuery(); }

// MARK: The text

void SearchModel::setQuery(std::string text) {
    if (text == query_) return;
    // The new text is in place before the emit, so listeners read it at once, while results()
    // still holds the old rows until queryChanged has run.
    std::string previous = std::exchange(query_, std::move(text));
    published.emit();
    queryChanged(previous);
}

void SearchModel::queryChanged(const std::string& previous) {
    // A listener of published may have set the text back during the emit; that nested call has
    // already rebuilt the rows.
    if (query_ == previous) return;
    selection.set(0);
    rebuildResults();
    std::weak_ptr<int> alive = alive_;
    fileDebounce_.schedule([this, alive] {
        if (!alive.expired()) startFileQuery();
    });
}

void SearchModel::setResults(std::vector<SearchResult> rows) {
    // Equal rows emit nothing, so a rebuild without effect does not disturb the listeners.
    if (rows == results_) return;
    results_ = std::move(rows);
    published.emit();
}

void SearchModel::rebuildResults() {
    const std::string q = trimmed(query_);
    if (q.empty()) {
        // Without this, the next text typed would start with the documents of the one just
        // cleared.
        files_.clear();
        setResults({});
        return;
    }

    std::vector<SearchResult> rows;
    // Room for 6 + 4 + 5 + 1 = 16 rows, the last one being the web search.
    rows.reserve(appLimit + paneLimit + fileLimit + 1);

    const auto counts = store_.launchCounts();
    // Pointers into the catalogue spare copying its entries; they are used only within this call.
    std::vector<const AppEntry*> apps;
    apps.reserve(catalog_.apps().size());
    for (const auto& app : catalog_.apps()) apps.push_back(&app);
    const auto rankedApps = AppSearch::rank(
        apps, q, appLimit,
        [](const AppEntry* app) {
            auto [name, keywords] = app->searchTexts();
            return AppSearch::Texts{std::move(name), std::move(keywords)};
        },
        [&](const AppEntry* app) { return app->launchBoost(counts); });
    // historyRow later looks the application up by this target; the URL stands in where there is
    // no bundle identifier.
    for (const auto* app : rankedApps) rows.push_back(appRow(*app, app->bundleID.value_or(app->url)));

    const auto panes = AppSearch::rank(
        settingsPaneCatalogue(), q, paneLimit,
        [](const SettingsPane& pane) { return AppSearch::Texts{pane.title, pane.keywords}; },
        [](const SettingsPane&) { return 0; });
    for (const auto& pane : panes) rows.push_back(paneRow(pane));

    // These are the rows of the last finished query, kept in place while the next one is pending.
    rows.insert(rows.end(), files_.begin(), files_.end());
    rows.push_back(webRow(q, trf("Search the web for “%@”", {q}), webSearchSubtitle()));

    const auto count = rows.size();
    setResults(std::move(rows));
    // A shorter list can leave the selection past its end. An index still in range is kept, so
    // arriving documents do not throw the highlight back to the top.
    if (selection.get() < 0 || static_cast<size_t>(selection.get()) >= count) selection.set(0);
}

SearchResult SearchModel::appRow(const AppEntry& app, std::string target) const {
    SearchResult row;
    row.kind = Kind::app;
    row.target = std::move(target);
    row.title = app.name;
    row.subtitle = tr("App");
    row.icon = icons_.icon(app.url);
    row.path = app.url;
    return row;
}

// MARK: Documents

void SearchModel::stopFileQuery() {
    if (fileQuery_) fileQuery_->stop();
    if (fileObserver_) platform_.notifications->removeObserver(*fileObserver_);
    fileObserver_.reset();
    fileQuery_.reset();
}

void SearchModel::startFileQuery() {
    stopFileQuery();
    const std::string q = trimmed(query_);
    // The minimum counts characters and not bytes: "ab" is too short, while "abc" and "한글" both
    // start a query.
    const size_t minimum = Text::isASCII(q) ? 3 : 2;
    if (Text::graphemeCount(q) < minimum) {
        files_.clear();
        rebuildResults();
        return;
    }

    using platform::MetadataPredicate;
    auto query = platform_.spotlight->makeQuery();
    query->setSearchScopes({platform::MetadataScope::userHome});
    // The text goes in as a value: "*" and "?" typed by the user act as wildcards, nothing more.
    query->setPredicate(MetadataPredicate::andOf(
        {MetadataPredicate::likeInsensitive(platform::MetadataAttribute::displayName, "*" + q + "*"),
         MetadataPredicate::notOf(
             MetadataPredicate::equal(platform::MetadataAttribute::contentTypeTree, "com.apple.application"))}));
    query->setSortDescriptors({{platform::MetadataAttribute::lastUsedDate, false}});

    std::weak_ptr<int> alive = alive_;
    // Held weakly so that the observer's closure does not extend the life of the query.
    std::weak_ptr<platform::MetadataQuery> weakQuery = query;
    fileObserver_ = platform_.notifications->addObserver(
        platform::NotificationName::metadataQueryDidFinishGathering,
        [this, alive, weakQuery, identifier = query->identifier(), q](const platform::Notification& notification) {
            // The notification name is common to all metadata queries, so the identifier picks out
            // this one.
            if (alive.expired() || notification.object != identifier) return;
            if (const auto gathered = weakQuery.lock()) fileResultsGathered(gathered, q);
        });
    fileQuery_ = query;
    // The observer and fileQuery_ are set before the start, so a finish is matched to its query. A
    // query that cannot start goes through the same path as a finished one, which replaces the old
    // document rows.
    if (!query->start()) fileResultsGathered(query, q);
}

void SearchModel::fileResultsGathered(const std::shared_ptr<platform::MetadataQuery>& query, const std::string& text) {
    query->stop();
    // When a newer query has taken over, stopping here would end that one instead.
    if (query == fileQuery_) stopFileQuery();
    // A query for a text that has changed since is stale.
    if (trimmed(query_) != text) return;

    const std::string home = platform_.files->homeDirectory();
    std::vector<SearchResult> rows;
    // Up to 30 results are examined for at most 5 rows: items skipped for want of a path do not
    // count towards the 5.
    const size_t count = std::min(query->resultCount(), fileExamined);
    for (size_t i = 0; i < count && rows.size() < fileLimit; ++i) {
        const auto item = query->result(i);
        if (!item) continue;
        const auto found = item->attributes.find(platform::MetadataAttribute::path);
        if (found == item->attributes.end()) continue;
        const auto* path = found->second.get<std::string>();
        if (!path || path->ends_with(".app")) continue;
        SearchResult row;
        row.kind = Kind::file;
        row.target = *path;
        row.title = lastComponent(*path);
        row.subtitle = tr("Document") + " · " + abbreviatedParent(*path, home);
        row.icon = platform_.icons->iconForFile(*path);
        rows.push_back(std::move(row));
    }
    files_ = std::move(rows);
    rebuildResults();
}

// MARK: Rows

std::vector<SearchResult> SearchModel::visibleRows() const {
    // Empty-state rows are built afresh on each call, so a document deleted in the meantime drops
    // out.
    return trimmed(query_).empty() ? emptyStateRows() : results_;
}

std::vector<SearchResult> SearchModel::emptyStateRows() const {
    std::vector<SearchResult> rows;
    for (const auto& entry : history_)
        if (auto row = historyRow(entry)) rows.push_back(std::move(*row));
    // The recent applications also step in when the history has entries but none of their targets
    // can be found any more.
    if (!rows.empty()) return rows;

    const auto& recent = store_.recentApps();
    const size_t count = std::min(recent.size(), recentLimit);
    // An application the catalogue does not know is skipped without a replacement, so fewer than
    // recentLimit rows may result.
    for (size_t i = 0; i < count; ++i)
        if (const auto app = catalog_.entry(recent[i])) rows.push_back(appRow(*app, recent[i]));
    return rows;
}

std::optional<SearchResult> SearchModel::historyRow(const SearchHistoryEntry& entry) const {
    SearchResult row;
    row.kind = entry.kind;
    row.target = entry.target;
    row.title = entry.title;
    row.date = entry.date;
    switch (entry.kind) {
        case Kind::app: {
            const auto path = platform_.workspace->urlForApplication(entry.target);
            if (!path) return std::nullopt;
            row.subtitle = tr("App");
            row.icon = icons_.icon(*path);
            row.path = *path;
            break;
        }
        case Kind::setting: {
            const auto pane = settingsPane(entry.target);
            // The pane's current title wins over the recorded one; an unknown pane keeps its
            // recorded title and gets a general symbol.
            if (pane) row.title = pane->title;
            row.subtitle = tr("System Settings");
            row.symbol = pane ? pane->symbol : "gearshape";
            break;
        }
        case Kind::file:
            if (!platform_.files->exists(entry.target)) return std::nullopt;
            row.subtitle = tr("Document");
            row.icon = platform_.icons->iconForFile(entry.target);
            break;
        case Kind::web:
            row.subtitle = webSearchSubtitle();
            row.symbol = "magnifyingglass";
            break;
    }
    return row;
}

// MARK: Opening

void SearchModel::open(const SearchResult& row) {
    switch (row.kind) {
        case Kind::app:
            if (onLaunchApp) onLaunchApp(row.target, row.path);
            break;
        case Kind::setting:
            openSettingsPane(*platform_.workspace, row.target);
            break;
        case Kind::file:
            platform_.workspace->openURL(Text::fileURL(row.target));
            break;
        case Kind::web:
            platform_.workspace->openURL(searchURL(effectiveWebSearchEngine(), row.target));
            break;
    }
    // A web row is remembered by the text searched, not by its "Search the web for" title.
    addHistory({row.kind, row.target, row.kind == Kind::web ? row.target : row.title, platform_.clock->now()});
    if (onClose) onClose();
}

void SearchModel::openSelected() {
    // This is a copy of the rows, so the reference handed to open stays valid while opening
    // changes the history.
    const auto rows = visibleRows();
    const int index = selection.get();
    if (index >= 0 && static_cast<size_t>(index) < rows.size()) open(rows[static_cast<size_t>(index)]);
}

// MARK: History

void SearchModel::setHistory(std::vector<SearchHistoryEntry> list) {
    history_ = std::move(list);
    // Emitted after the assignment and before the save, so listeners read the new list without
    // waiting for it to be stored.
    published.emit();
    store_.saveJSON(toJsonArray<OrderedJson>(history_), historyKey);
}

void SearchModel::addHistory(const SearchHistoryEntry& entry) { setHistory(SearchHistory::add(entry, history_)); }

void SearchModel::removeHistory(std::string_view id) { setHistory(SearchHistory::remove(id, history_)); }

// MARK: The web

std::string SearchModel::webSearchSubtitle() const {
    const auto browser = platform_.workspace->urlForApplicationToOpen(browserProbe);
    if (!browser) return tr("Web search");
    // The Finder's name drops only a trailing ".app"; "Web.app Tools.app" is "Web.app Tools".
    return trf("Web search · %@", {platform_.files->displayName(*browser)});
}

WebSearchEngine SearchModel::effectiveWebSearchEngine() const {
    if (const auto& chosen = store_.settings().webSearchEngine) return *chosen;
    return defaultEngine(Localization::shared().language());
}

}  // namespace tamsel
