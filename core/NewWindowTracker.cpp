/*
 * Reports the windows that earlier passes have not recorded. The public methods differ only in how
 * they receive the records and the running processes; each ends in `collect`, which updates the
 * state and picks the new records. That state lives from pass to pass, so the same tracker has to
 * be used throughout.
 */
#include "core/NewWindowTracker.h"

#include <algorithm>

namespace tamsel {

std::vector<WindowRecord> NewWindowTracker::newWindows(const std::vector<WindowRecord>& records,
                                                       const std::set<int32_t>& running) {
    std::vector<const WindowRecord*> held;
    held.reserve(records.size());
    for (const auto& record : records) held.push_back(&record);
    return newWindows(held, running);
}

std::vector<WindowRecord> NewWindowTracker::newWindows(const std::vector<const WindowRecord*>& records,
                                                       const std::set<int32_t>& running) {
    return collect(records, [&](int32_t pid) { return running.contains(pid); });
}

std::vector<WindowRecord> NewWindowTracker::newWindowsOfRunning(const std::vector<const WindowRecord*>& records,
                                                                std::span<const int32_t> runningAscending) {
    // The search relies on ascending order: in an unsorted list a running process could be missed,
    // and its windows would then be reported as new again.
    return collect(records,
                   [&](int32_t pid) { return std::binary_search(runningAscending.begin(), runningAscending.end(), pid); });
}

template <class IsRunning>
std::vector<WindowRecord> NewWindowTracker::collect(const std::vector<const WindowRecord*>& records,
                                                    const IsRunning& isRunning) {
    std::erase_if(seen, [&](const auto& entry) { return !isRunning(entry.first); });
    std::vector<WindowRecord> fresh;
    // A process's windows mostly come one after the other.
    std::unordered_set<std::string>* ids = nullptr;
    int32_t idsOf = 0;
    for (const WindowRecord* record : records) {
        if (!ids || idsOf != record->processID) {
            // Creates an empty set for a process met for the first time. Map nodes stay put when
            // others are added, so the pointer remains valid.
            ids = &seen[record->processID];
            idsOf = record->processID;
        }
        // Insertion fails for an id already held, so a window listed twice in one pass is reported
        // once.
        if (ids->insert(record->id).second) fresh.push_back(*record);
    }
    // Tested after the loop, so that the first pass has recorded its ids before it returns
    // nothing.
    if (!hasBaseline) {
        hasBaseline = true;
        return {};
    }
    return fresh;
}

}  // namespace tamsel
