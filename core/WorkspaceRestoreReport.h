#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumText.h"

namespace tamsel {

// What a workspace restore tells its caller.
struct WorkspaceRestoreReport {
    enum class Outcome { success, partial, failed };

    // Placements whose window was moved into place.
    int placed = 0;
    // Placements in the restored snapshot.
    int total = 0;
    // Applications whose windows did not come back, each once.
    std::vector<std::string> missingApps;
    // Matched windows that would not move.
    int refused = 0;

    // From `placed` and `total` alone: a snapshot without windows restores as failed.
    Outcome outcome() const;

    friend bool operator==(const WorkspaceRestoreReport&, const WorkspaceRestoreReport&) = default;
};

std::string_view toString(WorkspaceRestoreReport::Outcome value);
template <> std::span<const WorkspaceRestoreReport::Outcome> allCases<WorkspaceRestoreReport::Outcome>();

}  // namespace tamsel
