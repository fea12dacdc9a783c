#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/DisplayArea.h"
#include "core/Geometry.h"

namespace tamsel {

// Sending a window to the next or previous display, left to right, in top-left-origin global
// coordinates.
namespace DisplayMove {

// How close a window's edges must be to a snap zone for it to keep that zone.
inline constexpr double snapTolerance = 8.0;

// By left edge, then top edge; displays at the same origin keep their order.
std::vector<DisplayArea> sortedDisplays(std::vector<DisplayArea> displays);

// The next display to the right (or left when not `forward`), wrapping around at both ends;
// none with fewer than two displays or an unknown id.
std::optional<DisplayArea> neighbor(std::string_view id, const std::vector<DisplayArea>& displays, bool forward);

// The window's frame on the target: a snapped window keeps its zone, any other keeps its
// size where it fits and its relative place. `from` and `to` are visible frames.
Rect frame(const Rect& window, const Rect& from, const Rect& to);

}  // namespace DisplayMove

}  // namespace tamsel
