#include "core/NewWindowTracker.h"

namespace tamsel {

std::vector<WindowRecord> NewWindowTracker::newWindows(const std::vector<WindowRecord>& records,
                                                       const std::set<int32_t>& running) {
    std::erase_if(seen, [&](const auto& entry) { return !running.contains(entry.first); });
    std::vector<WindowRecord> fresh;
    for (const auto& record : records)
        if (seen[record.processID].insert(record.id).second) fresh.push_back(record);
    if (!hasBaseline) {
        hasBaseline = true;
        return {};
    }
    return fresh;
}

}  // namespace tamsel
