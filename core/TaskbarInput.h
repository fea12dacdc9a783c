#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/PinnedApp.h"
#include "core/RunningApp.h"
#include "core/WindowRecord.h"

namespace tamsel {

// One snapshot of the desktop as one bar sees it: what the item-list builder reads.
struct TaskbarInput {
    // In pin order.
    std::vector<PinnedApp> pinned;
    // In the caller's order; new applications enter the user order in this order.
    std::vector<RunningApp> running;
    // The known windows of every display; their `displayID` is assigned by the caller.
    std::vector<WindowRecord> windows;
    // Per window when given, a revision of its record: two windows of the same nonzero
    // revision hold equal records. Empty, or 0 for a window, where unknown.
    std::vector<uint64_t> windowRevisions;
    // How the bar makes its buttons of the lists above.
    struct Options {
        // Without a meaningful window list, windows are ignored for grouping and display
        // filtering.
        bool windowsAvailable = false;
        // The bar's display; absent shows the windows of every display.
        std::optional<std::string> displayID;
        bool isMainBar = false;
        std::unordered_set<std::string> excludedBundleIDs;
        bool separateQuickLaunch = false;
        bool hideWindowlessApps = false;

        bool operator==(const Options&) const = default;
    };
    Options options;
};

}  // namespace tamsel
