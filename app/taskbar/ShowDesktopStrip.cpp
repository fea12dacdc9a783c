/*
 * Builds the strip from a one-point line and an area that fills the remaining length, with the
 * axes swapped for a vertical bar.
 */
#include "app/taskbar/ShowDesktopStrip.h"

#include "core/TaskbarRoom.h"

namespace tamsel {

Drawing ShowDesktopStrip::drawing() const {
    const bool modern = style.theme == TaskbarTheme::windows11;
    // On windows11 the line stops 12 points short of both edges, so a 48-point bar gets a 24-point
    // line; in other themes it runs right across.
    const double length = TaskbarRoom::showDesktopStripLength(style.theme), lineInset = modern ? 12 : 0;
    const Color line = style.foreground.withOpacity(0.3);
    // Without hover the area stays in the drawing as a clear shape, so the item count doesn't
    // change.
    const Fill area = hovered ? style.hoverFill : Color::clear();
    if (vertical) {
        // The line on top, across the bar.
        return {{thickness, length},
                1,
                {ShapeItem{Rect(lineInset, 0, thickness - 2 * lineInset, 1), ShapeKind::rectangle, 0, Fill{line}, {}, 0},
                 ShapeItem{Rect(0, 1, thickness, length - 1), ShapeKind::rectangle, 0, area, {}, 0}},
                {}};
    }
    const double height = metrics.barHeight;
    return {{length, height},
            1,
            {ShapeItem{Rect(0, lineInset, 1, height - 2 * lineInset), ShapeKind::rectangle, 0, Fill{line}, {}, 0},
             ShapeItem{Rect(1, 0, length - 1, height), ShapeKind::rectangle, 0, area, {}, 0}},
            {}};
}

}  // namespace tamsel
