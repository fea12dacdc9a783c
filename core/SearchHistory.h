#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/SearchHistoryEntry.h"

namespace tamsel {

// The list of what was opened from the search, newest first.
namespace SearchHistory {

inline constexpr size_t limit = 20;

// The entry first, then the old entries of other identities, at most `limit`.
std::vector<SearchHistoryEntry> add(const SearchHistoryEntry& entry, const std::vector<SearchHistoryEntry>& list);
// The list without the entries of that identity.
std::vector<SearchHistoryEntry> remove(std::string_view id, const std::vector<SearchHistoryEntry>& list);

// The stored form: one compact JSON array.
std::string encode(const std::vector<SearchHistoryEntry>& list);

struct Decoded {
    std::vector<SearchHistoryEntry> entries;
    // False when something stored could not be read: the owner keeps the stored value aside
    // before writing over it.
    bool complete = true;
};
// Reads the entries it can; an unreadable element is skipped, the others are kept.
Decoded decode(std::string_view stored);

}  // namespace SearchHistory

}  // namespace tamsel
