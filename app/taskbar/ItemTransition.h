#pragma once

#include "core/Geometry.h"
#include "core/TaskbarEnums.h"

namespace tamsel {

// Where a task button is drawn part-way through the bar's item animation.
struct ItemPlacement {
    Rect frame;
    double opacity = 1;
    // About the frame's centre.
    double scale = 1;

    friend bool operator==(const ItemPlacement&, const ItemPlacement&) = default;
};

// How buttons appear, leave and move while the bar's items change; `progress` runs from 0 to
// 1 along the eased curve.
namespace ItemTransition {

// A new button fades in while it moves in from the bar's own screen edge.
ItemPlacement inserted(const Rect& frame, TaskbarEdge edge, double progress);
// A button that goes fades out while it shrinks to 0.4 of its size.
ItemPlacement removed(const Rect& frame, double progress);
// A button that stays slides from where it stood.
ItemPlacement moved(const Rect& from, const Rect& to, double progress);

}  // namespace ItemTransition

}  // namespace tamsel
