#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/StartServicesSeam.h"
#include "app/shell/support/Debouncer.h"
#include "app/start/SearchResult.h"
#include "core/SearchHistoryEntry.h"
#include "core/Signal.h"
#include "core/WebSearchEngine.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/Spotlight.h"

namespace tamsel {

class AppCatalog;
struct AppEntry;
class IconCache;
class SettingsStore;

// The one model behind every search surface: the typed text, the highlighted row, the ranked
// rows for the text (applications, settings panes, documents, the web) and the history of what
// was opened. Applications and panes are ranked at once on every change of the text; documents
// come from a Spotlight query started once typing pauses. The coordinator sets the hooks that
// launch applications, close the search and open the settings. Main thread only.
class SearchModel final : public SearchModelSeam {
public:
    static constexpr double fileQueryDelay = 0.25;
    static constexpr int64_t appLimit = 6;
    static constexpr int64_t paneLimit = 4;
    static constexpr size_t fileLimit = 5;
    // Spotlight results looked at for documents; later ones are never considered.
    static constexpr size_t fileExamined = 30;
    static constexpr size_t recentLimit = 8;
    static constexpr const char* historyKey = "search.history.v1";
    // Any secure web address serves: the application that opens it is the default browser.
    static constexpr const char* browserProbe = "https://example.com";

    // Loads the history. The store, the catalogue and the icon cache outlive the model.
    SearchModel(const platform::Platform& platform, SettingsStore& store, const AppCatalog& catalog, IconCache& icons);
    ~SearchModel() override;
    SearchModel(const SearchModel&) = delete;
    SearchModel& operator=(const SearchModel&) = delete;

    // Published: the search fields edit `query`; the views move `selection`; the search panels
    // set `isActive` while shown and bump `focusToken` to ask the field for keyboard focus.
    const std::string& query() const { return query_; }
    void setQuery(std::string text);
    Published<int> selection{0};
    const std::vector<SearchResult>& results() const { return results_; }
    // Newest first, at most 20.
    const std::vector<SearchHistoryEntry>& history() const { return history_; }
    Published<bool> isActive{false};
    Published<int> focusToken{0};
    // Told after any published value changed.
    Signal<> published;

    // The document rows of the last finished document query.
    const std::vector<SearchResult>& files() const { return files_; }

    // `results` for a text with more than blanks, else the empty-state rows.
    std::vector<SearchResult> visibleRows() const;
    // The history's rows, or without any the recently launched applications.
    std::vector<SearchResult> emptyStateRows() const;
    // None for an application that is no longer installed or a document that is gone.
    std::optional<SearchResult> historyRow(const SearchHistoryEntry& entry) const;

    // Opens the row by its kind, records it in the history and closes the search.
    void open(const SearchResult& row);
    void openSelected();
    void addHistory(const SearchHistoryEntry& entry);
    void removeHistory(std::string_view id);
    void clearHistory() override { setHistory({}); }

    // "Web search · <default browser>", or "Web search" without one.
    std::string webSearchSubtitle() const;
    // The chosen engine, else Naver for a Korean interface and Google otherwise.
    WebSearchEngine effectiveWebSearchEngine() const override;

private:
    void queryChanged(const std::string& previous);
    void rebuildResults();
    void startFileQuery();
    void fileResultsGathered(const std::shared_ptr<platform::MetadataQuery>& query, const std::string& text);
    void stopFileQuery();
    SearchResult appRow(const AppEntry& app, std::string target) const;
    void setResults(std::vector<SearchResult> rows);
    void setHistory(std::vector<SearchHistoryEntry> list);

    platform::Platform platform_;
    SettingsStore& store_;
    const AppCatalog& catalog_;
    IconCache& icons_;

    std::string query_;
    std::vector<SearchResult> results_;
    std::vector<SearchHistoryEntry> history_;
    std::vector<SearchResult> files_;
    std::shared_ptr<platform::MetadataQuery> fileQuery_;
    std::optional<platform::ObserverToken> fileObserver_;
    Debouncer fileDebounce_;
    // Forward the fields' changes to `published`.
    std::vector<std::shared_ptr<void>> connections_;
    // Closures handed out hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
