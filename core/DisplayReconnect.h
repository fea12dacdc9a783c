#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/DisplayLayoutMemory.h"
#include "core/WindowPlacement.h"
#include "core/WorkspaceMatcher.h"

namespace tamsel {

// Plans the moves that bring windows back to displays that have just returned.
namespace DisplayReconnect {

struct Move {
    std::string windowID;
    // The hint names the display; the frame is relative to that display's work area.
    WindowPlacement placement;
    friend bool operator==(const Move&, const Move&) = default;
};

// The new ids that were not among the previous ones.
std::set<std::string> addedDisplays(const std::vector<std::string>& previous, const std::vector<std::string>& current);

// The windows of `layout` that stood on an added display: first those whose window is still
// live under the same id and application, then the rest paired by application and title
// among the live windows that were neither claimed nor remembered elsewhere.
std::vector<Move> plan(const DisplayLayout& layout, const std::set<std::string>& added,
                       const std::vector<WorkspaceMatcher::Candidate>& live);

}  // namespace DisplayReconnect

}  // namespace tamsel
