/*
 * Compares window frames and decides whether a point falls in the strip at the top of a window,
 * whose height is estimated from the close button's position.
 */
#include "core/WindowMenuGeometry.h"

#include <cmath>

namespace tamsel::WindowMenuGeometry {

bool framesMatch(const Rect& a, const Rect& b, double tolerance) {
    return std::abs(a.minX() - b.minX()) <= tolerance && std::abs(a.minY() - b.minY()) <= tolerance &&
           std::abs(a.maxX() - b.maxX()) <= tolerance && std::abs(a.maxY() - b.maxY()) <= tolerance;
}

double titleStripHeight(std::optional<double> closeButtonCenterY, double windowMinY) {
    if (!closeButtonCenterY) return defaultTitleStripHeight;
    // The button is taken to sit midway down the strip: a center 16 below the top gives 32, and
    // one 40 below gives 80, cut to 60.
    const double d = 2 * (*closeButtonCenterY - windowMinY);
    if (d <= minimumTitleStripHeight) return minimumTitleStripHeight;
    if (d > maximumTitleStripHeight) return maximumTitleStripHeight;
    return d;
}

bool titleStripContains(Point point, const Rect& frame, double stripHeight) {
    return frame.contains(point) && point.y < frame.minY() + stripHeight;
}

}  // namespace tamsel::WindowMenuGeometry
