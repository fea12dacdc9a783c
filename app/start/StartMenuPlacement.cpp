/*
 * Computes the Start menu's frames from plain rectangles. A menu on a bar is left to the shared
 * popup geometry, a centred one is worked out here, and the slide start is derived from a finished
 * frame.
 */
#include "app/start/StartMenuPlacement.h"

#include <algorithm>
#include <cmath>

#include "core/PopupAlignment.h"
#include "core/ScreenGeometry.h"

namespace tamsel::StartMenuPlacement {

Rect barFrame(Size size, TaskbarEdge edge, TaskbarAlignment alignment, const std::optional<Rect>& start,
              const Rect& bar, const Rect& visible) {
    const bool againstButton = alignment == TaskbarAlignment::leading || isVertical(edge);
    const Rect anchor = againstButton ? start.value_or(bar) : bar;
    const PopupAlignment along = againstButton ? PopupAlignment::start(0) : PopupAlignment::center();
    return ScreenGeometry::popupFrame(size, anchor, along, edge, bar, visible, gap, margin);
}

// On a visible area of 1440 by 900 at the origin, a 640 by 700 menu keeps its size and stands at x
// 720 - 320 = 400 and y 450 - 350 + 36 = 136.
Rect centredFrame(Size size, const std::optional<Rect>& visible) {
    const Rect area = visible.value_or(Rect{0, 0, size.width, size.height});
    const double width = std::min(size.width, area.width() - centredInset);
    const double height = std::min(size.height, area.height() - centredInset);
    const double x = std::round(area.midX() - width / 2);
    const double y = std::round(area.midY() - height / 2 + area.height() * centredLift);
    return {x, y, width, height};
}

// With y up, a menu on a bottom bar starts lower: a frame at y 100 starts at 76 and rises 24.
Rect slideStart(const Rect& frame, TaskbarEdge edge) {
    switch (edge) {
        case TaskbarEdge::bottom: return frame.offsetBy(0, -slideDistance);
        case TaskbarEdge::top: return frame.offsetBy(0, slideDistance);
        case TaskbarEdge::left: return frame.offsetBy(-slideDistance, 0);
        case TaskbarEdge::right: return frame.offsetBy(slideDistance, 0);
    }
    return frame;
}

}  // namespace tamsel::StartMenuPlacement
