/*
 * Builds the marker as a two-point bar with one point free on either side; a bar height of 40
 * makes it 24 long.
 */
#include "app/taskbar/QuickLaunchDropMarker.h"

namespace tamsel {

Drawing QuickLaunchDropMarker::drawing() const {
    const double length = metrics.barHeight * 0.6;
    const Rect mark = vertical ? Rect(0, 1, length, 2) : Rect(1, 0, 2, length);
    const Size size = vertical ? Size{length, 4} : Size{4, length};
    return {size, 1, {ShapeItem{mark, ShapeKind::roundedRectangle, 1, Fill{style.accent}, {}, 0}}, {}};
}

}  // namespace tamsel
