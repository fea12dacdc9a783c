/*
 * Places the bar, its popups and other rectangles on a display using plain arithmetic without
 * stored state. The bar's band is first laid against the screen or the edges the system has
 * reserved, then passed through keptInside. Popups are placed in the y-up system instead, so a
 * caller holding a top-left rectangle has to flip it first.
 */
#include "core/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace tamsel::ScreenGeometry {

namespace {

// The lowest line a bar may reach: the screen's bottom, or the top of a Dock that reserves it.
double bottomLine(const Rect& screen, const Rect& visible) {
    // With a screen ending at 1080, a visible frame ending at 1000 leaves 80, so the line is 1000;
    // one ending at 1070 leaves only 10, under the threshold of 12, and the line stays 1080.
    return screen.maxY() - visible.maxY() >= reservedEdgeThreshold ? visible.maxY() : screen.maxY();
}

}  // namespace

Rect flip(const Rect& rect, double primaryHeight) { return rect.flipped(primaryHeight); }

Point flip(Point point, double primaryHeight) { return {point.x, primaryHeight - point.y}; }

double intersectionArea(const Rect& a, const Rect& b) { return a.intersectionArea(b); }

// Two passes: overlap first, centre distance only if no display overlaps. The strict comparisons
// let the earlier display win a tie, and an empty list gives nothing.
std::optional<DisplayArea> display(const Rect& rect, const std::vector<DisplayArea>& displays) {
    const DisplayArea* best = nullptr;
    double bestArea = 0;
    for (const auto& d : displays) {
        const double area = intersectionArea(rect, d.frame);
        if (area > bestArea) {
            best = &d;
            bestArea = area;
        }
    }
    if (best) return *best;

    double bestDistance = 0;
    for (const auto& d : displays) {
        const double distance = std::hypot(d.frame.midX() - rect.midX(), d.frame.midY() - rect.midY());
        // best is still null when this pass starts, so the first display is taken whatever its
        // distance.
        if (!best || distance < bestDistance) {
            best = &d;
            bestDistance = distance;
        }
    }
    if (best) return *best;
    return std::nullopt;
}

Rect keptInside(const Rect& rect, const Rect& bounds) {
    // The size is cut before the position is worked out, so that the far limit, maxX - w, does not
    // fall before minX. In bounds from 0 to 100, a rectangle at 90 of width 30 moves to 70.
    const double w = std::max(0.0, std::min(rect.width(), bounds.width()));
    const double h = std::max(0.0, std::min(rect.height(), bounds.height()));
    const double x = std::max(bounds.minX(), std::min(rect.minX(), bounds.maxX() - w));
    const double y = std::max(bounds.minY(), std::min(rect.minY(), bounds.maxY() - h));
    return {x, y, w, h};
}

Rect taskbarFrame(TaskbarEdge edge, double thickness, const Rect& screen, const Rect& visible) {
    const Rect& s = screen;
    const Rect& v = visible;
    const double bottom = bottomLine(s, v);
    const double sideHeight = std::max(0.0, bottom - v.minY());
    const Rect band = [&]() -> Rect {
        switch (edge) {
            case TaskbarEdge::bottom: return {s.minX(), bottom - thickness, s.width(), thickness};
            // Unlike the other edges, the top follows the visible frame without any threshold.
            case TaskbarEdge::top: return {s.minX(), v.minY(), s.width(), thickness};
            case TaskbarEdge::left: {
                const double x = v.minX() - s.minX() >= reservedEdgeThreshold ? v.minX() : s.minX();
                return {x, v.minY(), thickness, sideHeight};
            }
            case TaskbarEdge::right: {
                const double right = s.maxX() - v.maxX() >= reservedEdgeThreshold ? v.maxX() : s.maxX();
                return {right - thickness, v.minY(), thickness, sideHeight};
            }
        }
        return {};
    }();
    return keptInside(band, s);
}

TaskbarEdge nearestEdge(Point to, const Rect& in) {
    // Written as a negation so that NaN sizes are caught along with zero and negative ones, before
    // the divisions below.
    if (!(in.width() > 0) || !(in.height() > 0)) return TaskbarEdge::bottom;
    // Offsets are scaled by the half sizes, so the shape of the frame counts. In a 1600 by 900
    // frame at the origin, the point (1500, 800) is 100 from both the right and the top, but 0.875
    // beats 0.78 and the right edge wins.
    const double dx = (to.x - in.midX()) / (in.width() * 0.5);
    const double dy = (to.y - in.midY()) / (in.height() * 0.5);
    if (std::abs(dx) <= std::abs(dy)) return dy >= 0 ? TaskbarEdge::top : TaskbarEdge::bottom;
    return dx < 0 ? TaskbarEdge::left : TaskbarEdge::right;
}

Rect popupFrame(Size size, const Rect& anchor, PopupAlignment alignment, TaskbarEdge edge, const Rect& bar,
                const Rect& screen, double gap, double margin) {
    const double w = size.width;
    const double h = size.height;
    const auto kind = alignment.kind();
    if (isVertical(edge)) {
        // y grows upward, so start aligns the tops: an anchor top of 500, a height of 200 and an
        // inset of 10 give y = 290. The inset applies to start alone.
        double y = kind == PopupAlignment::Kind::start ? anchor.maxY() - h - alignment.inset()
                   : kind == PopupAlignment::Kind::end ? anchor.minY()
                                                       : anchor.midY() - h * 0.5;
        // The upper bound comes last: a popup taller than the screen keeps its top on screen.
        y = std::max(y, screen.minY() + margin);
        y = std::min(y, screen.maxY() - h - margin);
        const double x = edge == TaskbarEdge::left ? bar.maxX() + gap : bar.minX() - w - gap;
        return {x, y, w, h};
    }
    double x = kind == PopupAlignment::Kind::start ? anchor.minX() + alignment.inset()
               : kind == PopupAlignment::Kind::end ? anchor.maxX() - w
                                                   : anchor.midX() - w * 0.5;
    x = std::max(x, screen.minX() + margin);
    // The right limit is applied last, so a popup too wide for the screen keeps its right edge in
    // view and runs over on the left.
    x = std::min(x, screen.maxX() - w - margin);
    const double y = edge == TaskbarEdge::bottom ? bar.maxY() + gap : bar.minY() - h - gap;
    return {x, y, w, h};
}

}  // namespace tamsel::ScreenGeometry
