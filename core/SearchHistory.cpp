#include "core/SearchHistory.h"

#include <algorithm>

namespace tamsel::SearchHistory {

std::vector<SearchHistoryEntry> add(const SearchHistoryEntry& entry, const std::vector<SearchHistoryEntry>& list) {
    std::vector<SearchHistoryEntry> out{entry};
    const std::string id = entry.id();
    for (const auto& old : list) {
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

std::string encode(const std::vector<SearchHistoryEntry>& list) {
    OrderedJson array = OrderedJson::array();
    for (const auto& entry : list) array.push_back(entry.toJson());
    return DefaultsJson::encode(array);
}

Decoded decode(std::string_view stored) {
    Decoded out;
    const auto json = DefaultsJson::decode(stored);
    if (!json || !json->is_array()) {
        out.complete = false;
        return out;
    }
    for (const auto& element : *json) {
        if (auto entry = SearchHistoryEntry::fromJson(element)) {
            out.entries.push_back(std::move(*entry));
        } else {
            out.complete = false;
        }
    }
    return out;
}

}  // namespace tamsel::SearchHistory
