#pragma once

#include <optional>

#include "core/Geometry.h"
#include "core/TaskbarEnums.h"

namespace tamsel {

// Where the Start menu stands and where its opening slide starts. Frames are in screen
// coordinates (bottom-left origin, y up).
namespace StartMenuPlacement {

inline constexpr double gap = 8;
inline constexpr double margin = 6;
// The centred menu keeps this much of the visible area free, across and along.
inline constexpr double centredInset = 40;
// The centred menu stands this share of the visible height above the middle.
inline constexpr double centredLift = 0.04;
inline constexpr double slideDistance = 24;
inline constexpr double slideDuration = 0.16;
// A menu hidden this recently is not opened again by the click or key that hid it.
inline constexpr double reopenGuard = 0.25;

// Against a bar: lined up with the Start button (`start`, else the whole bar) on a bar with
// leading buttons and on every vertical bar, else centred on the bar; `gap` off the bar and
// `margin` inside `visible` along it.
Rect barFrame(Size size, TaskbarEdge edge, TaskbarAlignment alignment, const std::optional<Rect>& start,
              const Rect& bar, const Rect& visible);

// Without a bar: centred on `visible` (none without any screen: a rectangle of `size` at the
// origin), no larger than it less the inset, lifted and taken to whole points.
Rect centredFrame(Size size, const std::optional<Rect>& visible);

// Where the slide into `frame` starts: further out towards the bar's edge.
Rect slideStart(const Rect& frame, TaskbarEdge edge);

}  // namespace StartMenuPlacement

}  // namespace tamsel
