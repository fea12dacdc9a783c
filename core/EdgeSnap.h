#pragma once

#include <optional>
#include <vector>

#include "core/Geometry.h"
#include "core/SnapTarget.h"

namespace tamsel {

// Which snap target a pointer near a screen edge asks for. Screen coordinates (bottom-left
// origin, y up), the only place of window arrangement that uses them.
namespace EdgeSnap {

// How close to an edge the pointer must be.
inline constexpr double edgeBand = 3.0;
// How close to the top or bottom, along a side edge, the pointer must be to pick a quarter.
inline constexpr double cornerBand = 80.0;

// `screen` is the frame of the screen under the pointer, `others` the frames of every other
// screen. An edge that another screen continues gives no zone; the bottom edge never does.
std::optional<SnapTarget> target(Point at, const Rect& screen, const std::vector<Rect>& others);

}  // namespace EdgeSnap

}  // namespace tamsel
