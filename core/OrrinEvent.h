#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/EnumText.h"

namespace tamsel {

// The usage events that are counted under "diagnostics.eventCounts". The raw values are
// stored as dictionary keys, so they never change.
enum class OrrinEvent {
    firstWindowSwitchSuccess,
    permissionGranted,
    permissionDenied,
    themeSelected,
    pinnedApp,
    previewUsed,
    workspaceRestored,
    displayLayoutRestored,
    profileSwitched,
};

// Every case, in declaration order.
inline constexpr std::array<OrrinEvent, 9> allOrrinEvents = {
    OrrinEvent::firstWindowSwitchSuccess, OrrinEvent::permissionGranted,
    OrrinEvent::permissionDenied,         OrrinEvent::themeSelected,
    OrrinEvent::pinnedApp,                OrrinEvent::previewUsed,
    OrrinEvent::workspaceRestored,        OrrinEvent::displayLayoutRestored,
    OrrinEvent::profileSwitched,
};

// The raw value, such as "orrin_pinned_app".
std::string_view toString(OrrinEvent event);
template <> std::span<const OrrinEvent> allCases<OrrinEvent>();

}  // namespace tamsel
