#include "app/taskbar/XPStartShape.h"

#include <algorithm>

namespace tamsel::XPStartShape {

double cornerRadius(const Rect& rect) { return std::min(rect.height() * 0.5, 12.0); }

std::vector<PathElement> path(const Rect& rect) {
    const double r = cornerRadius(rect);
    using K = PathElement::Kind;
    return {
        {K::move, {rect.minX(), rect.minY()}, {}, 0, 0, 0},
        {K::line, {rect.maxX() - r, rect.minY()}, {}, 0, 0, 0},
        // The top edge bends down into the right edge...
        {K::arc, {}, {rect.maxX() - r, rect.minY() + r}, r, -90, 0},
        {K::line, {rect.maxX(), rect.maxY() - r}, {}, 0, 0, 0},
        // ...and the right edge into the bottom edge.
        {K::arc, {}, {rect.maxX() - r, rect.maxY() - r}, r, 0, 90},
        {K::line, {rect.minX(), rect.maxY()}, {}, 0, 0, 0},
        {K::close, {}, {}, 0, 0, 0},
    };
}

}  // namespace tamsel::XPStartShape
