/*
 * Edits the history by building new lists, leaving the caller's untouched, and converts it to and
 * from its stored text through DefaultsJson. Entries are matched by id() alone.
 */
#include "core/SearchHistory.h"

#include "core/Json.h"

#include <algorithm>

namespace tamsel::SearchHistory {

std::vector<SearchHistoryEntry> add(const SearchHistoryEntry& entry, const std::vector<SearchHistoryEntry>& list) {
    std::vector<SearchHistoryEntry> out{entry};
    const std::string id = entry.id();
    for (const auto& old : list) {
        // The new entry already counts, so from 20 other entries only the first 19 are kept and
        // the oldest drops out.
        if (out.size() == limit) break;
        if (old.id() != id) out.push_back(old);
    }
    return out;
}

std::vector<SearchHistoryEntry> remove(std::string_view id, const std::vector<SearchHistoryEntry>& list) {
    std::vector<SearchHistoryEntry> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [&](const SearchHistoryEntry& e) { return e.id() != id; });
    return out;
}

std::string encode(const std::vector<SearchHistoryEntry>& list) { return DefaultsJson::encodeList(list); }

Decoded decode(std::string_view stored) {
    Decoded out;
    out.complete = DefaultsJson::decodeList(stored, out.entries, SearchHistoryEntry::fromJson);
    return out;
}

}  // namespace tamsel::SearchHistory
