#pragma once

#include <optional>
#include <string>

#include "core/Date.h"
#include "core/SearchHistoryEntry.h"
#include "platform/Icons.h"

namespace tamsel {

// One row of a search result list.
struct SearchResult {
    SearchHistoryEntry::Kind kind = SearchHistoryEntry::Kind::app;
    // An application's bundle identifier (its bundle path when it has none), a pane's id, a
    // document's path or the searched text.
    std::string target;
    std::string title;
    std::string subtitle;
    // Applications and documents.
    std::optional<platform::Image> icon;
    // Settings panes and web rows, drawn when there is no icon.
    std::optional<std::string> symbol;
    // Rows made from the history: when the entry was opened.
    std::optional<Date> date;
    // Application rows: the bundle path.
    std::optional<std::string> path;

    // The same identity as the history entry it is recorded as.
    std::string id() const { return std::string(toString(kind)) + ":" + target; }

    friend bool operator==(const SearchResult&, const SearchResult&) = default;
};

}  // namespace tamsel
