/*
 * Computes where the search field and the results panel go from the bar's geometry, without
 * touching a window.
 */
#include "app/start/SearchPlacement.h"

#include <algorithm>

#include "core/PopupAlignment.h"
#include "core/ScreenGeometry.h"
#include "core/TaskbarRoom.h"

namespace tamsel::SearchPlacement {

bool showsField(SearchStyle style, TaskbarEdge edge, double barWidth, bool hasSearchFrame) {
    if (!hasSearchFrame) return true;
    return TaskbarRoom::effectiveSearchStyle(style, isVertical(edge), barWidth) != SearchStyle::box;
}

Rect fieldFrame(const Rect& box, TaskbarTheme theme) {
    // The width of the box's magnifying glass and the space before its text.
    const double inset = theme == TaskbarTheme::windows10 ? 31 : 37;
    // With the inset of 37, a box 200 wide at x = 100 gives a field at x = 137 that is 200 - 37 -
    // 14 = 149 wide, unless minimumFieldWidth is larger.
    return {box.minX() + inset, box.midY() - fieldHeight / 2, std::max(minimumFieldWidth, box.width() - inset - 14),
            fieldHeight};
}

Rect resultsFrame(Size size, const Rect& anchor, TaskbarEdge edge, const Rect& panel, const Rect& visible) {
    // Only a horizontal bar shifts the panel by leadingOffset; along a vertical one the offset is
    // 0.
    const PopupAlignment alignment = PopupAlignment::start(isVertical(edge) ? 0 : -leadingOffset);
    return ScreenGeometry::popupFrame(size, anchor, alignment, edge, panel, visible, gap, margin);
}

}  // namespace tamsel::SearchPlacement
