#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/EnumText.h"
#include "core/Geometry.h"

namespace tamsel {

// The three whole-display arrangements. Stored as the case name.
enum class WindowArrangement { cascade, sideBySide, stacked };

std::string_view toString(WindowArrangement arrangement);
template <> std::span<const WindowArrangement> allCases<WindowArrangement>();

// One frame per window, in window order, inside `area` (top-left origin); empty for no
// windows or an empty area.
std::vector<Rect> frames(WindowArrangement arrangement, int count, const Rect& area);

}  // namespace tamsel
