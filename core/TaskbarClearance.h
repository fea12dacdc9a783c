#pragma once

#include <optional>

#include "core/Geometry.h"
#include "core/TaskbarEnums.h"

namespace tamsel {

// The part of a display left to windows once the bar has taken its band, and how a window
// that reaches into the band is pulled out of it. Top-left-origin coordinates throughout.
namespace TaskbarClearance {

// The visible frame less the bar's band: the band of `ScreenGeometry::taskbarFrame` when the
// display's frame is known, else a band of `thickness` cut from the visible frame itself.
Rect availableFrame(const Rect& visible, const std::optional<Rect>& screen, TaskbarEdge edge, double thickness);

// The window's new frame when it touches the bar's side of the visible frame (within
// `tolerance`) and reaches more than half a point into the band: shortened when it keeps at
// least `minimumSize` across the bar, else moved when it fits. None leaves the window alone.
std::optional<Rect> fittedFrame(const Rect& window, const Rect& visible, const std::optional<Rect>& screen,
                                TaskbarEdge edge, double thickness, double minimumSize, double tolerance);

}  // namespace TaskbarClearance

}  // namespace tamsel
