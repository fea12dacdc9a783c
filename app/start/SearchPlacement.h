#pragma once

#include <optional>

#include "core/Geometry.h"
#include "core/TaskbarEnums.h"

namespace tamsel {

// Where the taskbar's search panels stand, from what the bar reports. All frames are in screen
// coordinates (bottom-left origin).
namespace SearchPlacement {

inline constexpr Size panelSize{640, 560};
inline constexpr double gap = 8;
inline constexpr double margin = 6;
// How far the panel starts before the search control on a horizontal bar.
inline constexpr double leadingOffset = 24;
inline constexpr double fieldHeight = 20;
inline constexpr double minimumFieldWidth = 40;

// Whether the results panel shows its own field row: unless the bar draws its search as a box,
// which it does for the box style on a horizontal bar long enough for one.
bool showsField(SearchStyle style, TaskbarEdge edge, double barWidth, bool hasSearchFrame);

// The bare field over the bar's search box `box`: after the box's magnifying glass, 20 pt high
// and centred, at least 40 pt wide.
Rect fieldFrame(const Rect& box, TaskbarTheme theme);

// The results panel of `size` against `anchor` (the search control, else the Start button,
// else the bar's panel), `gap` off the bar and kept `margin` inside the visible frame.
Rect resultsFrame(Size size, const Rect& anchor, TaskbarEdge edge, const Rect& panel, const Rect& visible);

}  // namespace SearchPlacement

}  // namespace tamsel
