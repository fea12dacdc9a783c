/*
 * Gives each usage event its stored text and exposes the list of cases through the generic
 * `allCases`.
 */
#include "core/OrrinEvent.h"

namespace tamsel {

std::string_view toString(OrrinEvent event) {
    switch (event) {
        case OrrinEvent::firstWindowSwitchSuccess: return "orrin_first_window_switch_success";
        case OrrinEvent::permissionGranted: return "orrin_permission_granted";
        case OrrinEvent::permissionDenied: return "orrin_permission_denied";
        case OrrinEvent::themeSelected: return "orrin_theme_selected";
        case OrrinEvent::pinnedApp: return "orrin_pinned_app";
        case OrrinEvent::previewUsed: return "orrin_preview_used";
        case OrrinEvent::workspaceRestored: return "orrin_workspace_restored";
        case OrrinEvent::displayLayoutRestored: return "orrin_display_layout_restored";
        case OrrinEvent::profileSwitched: return "orrin_profile_switched";
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new case lacks its text.
    return {};
}

// The span views a constant with static storage, so callers may keep it.
template <> std::span<const OrrinEvent> allCases<OrrinEvent>() { return allOrrinEvents; }

}  // namespace tamsel
