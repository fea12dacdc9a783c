#pragma once

#include <optional>
#include <vector>

#include "core/DisplayArea.h"
#include "core/Geometry.h"
#include "core/PopupAlignment.h"
#include "core/TaskbarEnums.h"

namespace tamsel {

// Rectangle arithmetic of the bar's band, popups and displays. Each function says whether it
// works in top-left-origin global coordinates (y down, like `DisplayArea`) or in bottom-left
// screen coordinates (y up, like panels and the pointer).
namespace ScreenGeometry {

// A visible-frame edge this far or further inside the display's edge is taken by the system
// (the Dock or the menu bar).
inline constexpr double reservedEdgeThreshold = 12.0;

// Converts between the two coordinate systems, either way; `primaryHeight` is the height of
// the primary display.
Rect flip(const Rect& rect, double primaryHeight);
Point flip(Point point, double primaryHeight);

// 0 when the rectangles do not overlap with a positive area.
double intersectionArea(const Rect& a, const Rect& b);

// The display a rectangle belongs to (top-left origin): the largest overlap, the earlier
// display on equal overlaps; without any overlap the display with the nearest centre.
std::optional<DisplayArea> display(const Rect& rect, const std::vector<DisplayArea>& displays);

// The rectangle moved the least to lie inside `bounds`, cut to the bounds' size when larger
// (either origin).
Rect keptInside(const Rect& rect, const Rect& bounds);

// The bar's band on a display (top-left origin): a horizontal bar spans the full width at the
// bottom, or above a Dock that reserves the bottom, or below the menu bar at the top; a side
// bar runs from the top of the visible frame down to the same bottom line. However little
// room the Dock and the menu bar leave, the band stays inside the display.
Rect taskbarFrame(TaskbarEdge edge, double thickness, const Rect& screen, const Rect& visible);

// The screen edge a point is nearest to, relative to the frame's half sizes (bottom-left
// origin). Ties between the axes go to top or bottom.
TaskbarEdge nearestEdge(Point to, const Rect& in);

// A popup of `size` placed against the bar (bottom-left origin): along the bar by the
// alignment to the anchor and kept `margin` inside `screen`, across the bar `gap` away from
// it. The size is never changed.
Rect popupFrame(Size size, const Rect& anchor, PopupAlignment alignment, TaskbarEdge edge, const Rect& bar,
                const Rect& screen, double gap, double margin);

}  // namespace ScreenGeometry

}  // namespace tamsel
