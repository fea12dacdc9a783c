/*
 * Keeps a list of window ids by recency of use, with touch() putting an id in front and ordered()
 * applying that order to the windows that are live now.
 */
#include "core/WindowMRU.h"

#include <algorithm>

namespace tamsel {

void WindowMRU::touch(const std::string& id) {
    if (!ids.empty() && ids.front() == id) return;
    // Erasing the old entry first keeps the id from appearing twice.
    std::erase(ids, id);
    ids.insert(ids.begin(), id);
    if (ids.size() > maximumCount) ids.resize(maximumCount);
}

void WindowMRU::dropLast(size_t count) {
    // The min keeps the unsigned subtraction from wrapping below zero.
    ids.resize(ids.size() - std::min(count, ids.size()));
}

void WindowMRU::prune(const std::unordered_set<std::string>& live) {
    std::erase_if(ids, [&](const std::string& id) { return !live.contains(id); });
}

std::vector<std::string> WindowMRU::ordered(const std::vector<std::string>& live) const {
    const std::unordered_set<std::string> liveSet(live.begin(), live.end());
    std::vector<std::string> result;
    std::unordered_set<std::string> known;
    for (const auto& id : ids) {
        // Ids that are no longer live can stay in the list until prune() runs, so they are passed
        // over here.
        if (!liveSet.contains(id)) continue;
        result.push_back(id);
        known.insert(id);
    }
    for (const auto& id : live)
        if (!known.contains(id)) result.push_back(id);
    return result;
}

}  // namespace tamsel
