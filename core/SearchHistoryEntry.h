#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Date.h"
#include "core/EnumText.h"
#include "core/JsonFwd.h"

namespace tamsel {

// One thing the user opened from the search results.
struct SearchHistoryEntry {
    enum class Kind { app, setting, file, web };

    Kind kind = Kind::app;
    // Bundle identifier (or path) of an application, a file's path, a settings pane's
    // identifier or the text of a web search.
    std::string target;
    std::string title;
    Date date;

    // Kind and target: entries with the same identity stand for the same thing.
    std::string id() const;

    // {"kind", "target", "title", "date"}, all required when read.
    OrderedJson toJson() const;
    static std::optional<SearchHistoryEntry> fromJson(const OrderedJson& json);

    friend bool operator==(const SearchHistoryEntry&, const SearchHistoryEntry&) = default;
};

std::string_view toString(SearchHistoryEntry::Kind kind);
template <> std::span<const SearchHistoryEntry::Kind> allCases<SearchHistoryEntry::Kind>();

}  // namespace tamsel
