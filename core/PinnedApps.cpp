/*
 * Edits lists of pins by value: each function builds a result from its input, and `bundleID` alone
 * decides which pin is meant. `pin` and `move` share one clamping rule for positions, so no
 * position given is out of range.
 */
#include "core/PinnedApps.h"

#include <algorithm>

namespace tamsel::PinnedApps {

namespace {
size_t clampedIndex(int position, size_t count) {
    // Checked before the cast, since -1 as an unsigned number would be huge and clamp to the end
    // instead of the start.
    if (position < 0) return 0;
    return std::min(static_cast<size_t>(position), count);
}
}  // namespace

std::vector<PinnedApp> pin(const PinnedApp& app, const std::vector<PinnedApp>& list, std::optional<int> at) {
    const bool present = std::any_of(list.begin(), list.end(),
                                     [&](const PinnedApp& p) { return p.bundleID == app.bundleID; });
    // An existing pin keeps its place and its fields, even if `at` or the new path differs.
    if (present) return list;
    std::vector<PinnedApp> result = list;
    const size_t index = at ? clampedIndex(*at, result.size()) : result.size();
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(index), app);
    return result;
}

std::vector<PinnedApp> unpin(std::string_view bundleID, const std::vector<PinnedApp>& list) {
    std::vector<PinnedApp> result;
    for (const auto& p : list)
        if (p.bundleID != bundleID) result.push_back(p);
    return result;
}

std::vector<PinnedApp> move(std::string_view bundleID, int to, const std::vector<PinnedApp>& list) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const PinnedApp& p) { return p.bundleID == bundleID; });
    if (found == list.end()) return list;
    std::vector<PinnedApp> result = list;
    const auto offset = found - list.begin();
    // The offset found in `list` also fits its copy. The pin is taken out before the erase, which
    // would otherwise destroy it.
    PinnedApp moved = std::move(result[static_cast<size_t>(offset)]);
    result.erase(result.begin() + offset);
    // Clamped against the shortened list: moving A to 1 in A, B, C leaves B, C and then gives B,
    // A, C.
    const size_t index = clampedIndex(to, result.size());
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(index), std::move(moved));
    return result;
}

std::vector<PinnedApp> refreshed(const std::vector<PinnedApp>& pins, const std::vector<RunningApp>& running) {
    std::vector<PinnedApp> result = pins;
    for (auto& p : result) {
        // Processes without a bundle identifier never match. Pins that find no match keep their
        // stored path and name.
        const auto app = std::find_if(running.begin(), running.end(),
                                      [&](const RunningApp& r) { return r.bundleID && *r.bundleID == p.bundleID; });
        // Only the first process of the application counts, even when it has no bundle path.
        if (app == running.end() || !app->bundlePath) continue;
        p.path = *app->bundlePath;
        p.name = app->name;
    }
    return result;
}

}  // namespace tamsel::PinnedApps
