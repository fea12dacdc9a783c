#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"

namespace tamsel {

// The three whole-display arrangements. Stored as the case name.
enum class WindowArrangement { cascade, sideBySide, stacked };

inline constexpr std::array<WindowArrangement, 3> allWindowArrangements = {
    WindowArrangement::cascade, WindowArrangement::sideBySide, WindowArrangement::stacked};

std::string toString(WindowArrangement arrangement);
std::optional<WindowArrangement> windowArrangementFromString(std::string_view text);

// One frame per window, in window order, inside `area` (top-left origin); empty for no
// windows or an empty area.
std::vector<Rect> frames(WindowArrangement arrangement, int count, const Rect& area);

}  // namespace tamsel
