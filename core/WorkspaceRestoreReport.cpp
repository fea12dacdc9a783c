/*
 * Reduces a restore's counts to one outcome and gives the outcomes their text and their list.
 */
#include "core/WorkspaceRestoreReport.h"

namespace tamsel {

WorkspaceRestoreReport::Outcome WorkspaceRestoreReport::outcome() const {
    // With a total of 5, 5 placed is a success, 3 partial and 0 failed.
    if (placed == total && total > 0) return Outcome::success;
    if (placed > 0) return Outcome::partial;
    return Outcome::failed;
}

std::string_view toString(WorkspaceRestoreReport::Outcome value) {
    switch (value) {
        case WorkspaceRestoreReport::Outcome::success: return "success";
        case WorkspaceRestoreReport::Outcome::partial: return "partial";
        case WorkspaceRestoreReport::Outcome::failed: return "failed";
    }
    return "failed";
}

template <>
std::span<const WorkspaceRestoreReport::Outcome> allCases<WorkspaceRestoreReport::Outcome>() {
    using O = WorkspaceRestoreReport::Outcome;
    // Static, because the returned span only points at the array and must outlive the call.
    static constexpr O cases[] = {O::success, O::partial, O::failed};
    return cases;
}

}  // namespace tamsel
