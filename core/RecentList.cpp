/*
 * Builds a new list with the item in front and its older copies left out: adding "b" to a, b, c
 * with limit 2 gives b, a.
 */
#include "core/RecentList.h"

namespace tamsel::RecentList {

std::vector<std::string> adding(const std::string& item, const std::vector<std::string>& list, int limit) {
    std::vector<std::string> result;
    // Has to come before the cast, which would turn a negative limit into a huge size.
    if (limit <= 0) return result;
    const auto cap = static_cast<size_t>(limit);
    result.push_back(item);
    for (const auto& entry : list) {
        if (result.size() >= cap) break;
        if (entry != item) result.push_back(entry);
    }
    return result;
}

}  // namespace tamsel::RecentList
