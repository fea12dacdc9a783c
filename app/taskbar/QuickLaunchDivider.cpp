/*
 * Builds the divider as a one-point line centred in a cell, with the axes swapped for a vertical
 * bar.
 */
#include "app/taskbar/QuickLaunchDivider.h"

namespace tamsel {

Drawing QuickLaunchDivider::drawing() const {
    // The cell takes 11 points of the bar, or 21 when empty; with a bar height of 40 the line is
    // 20 long.
    const double gap = empty ? 10 : 5, length = metrics.barHeight * 0.5;
    const Fill line = style.foreground.withOpacity(0.28);
    if (vertical)
        return {{length, 1 + 2 * gap}, 1, {ShapeItem{Rect(0, gap, length, 1), ShapeKind::rectangle, 0, line, {}, 0}}, {}};
    const double height = metrics.barHeight - 4;
    return {{1 + 2 * gap, height},
            1,
            {ShapeItem{Rect(gap, (height - length) / 2, 1, length), ShapeKind::rectangle, 0, line, {}, 0}},
            {}};
}

}  // namespace tamsel
