/*
 * Rectangle arithmetic built on the edge accessors, which put the edges in order, so a negative
 * width or height gives the same answers as its standardized form.
 */
#include "core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace tamsel {

Rect Rect::standardized() const { return {minX(), minY(), width(), height()}; }

// The negated comparisons make NaN count as empty too.
bool Rect::isEmpty() const { return !(width() > 0) || !(height() > 0); }

// Of two rectangles meeting at x = 100, only the right one contains a point there.
bool Rect::contains(Point p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
           other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const { return intersection(other).has_value(); }

std::optional<Rect> Rect::intersection(const Rect& other) const {
    const double x0 = std::max(minX(), other.minX());
    const double x1 = std::min(maxX(), other.maxX());
    const double y0 = std::max(minY(), other.minY());
    const double y1 = std::min(maxY(), other.maxY());
    // Rectangles that merely touch have x1 equal to x0 and give nothing.
    if (!(x1 > x0) || !(y1 > y0)) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

double Rect::intersectionArea(const Rect& other) const {
    const auto overlap = intersection(other);
    return overlap ? overlap->size.width * overlap->size.height : 0;
}

// An empty rectangle still stretches the result to its position.
Rect Rect::united(const Rect& other) const {
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    return {x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0};
}

// Negative amounts grow the rectangle. The size stays non-negative only while dx and dy are at
// most half the width and height.
Rect Rect::insetBy(double dx, double dy) const {
    return {minX() + dx, minY() + dy, width() - 2 * dx, height() - 2 * dy};
}

Rect Rect::offsetBy(double dx, double dy) const {
    return {origin.x + dx, origin.y + dy, size.width, size.height};
}

bool Rect::nearlyEqual(const Rect& other, double tolerance) const {
    return std::abs(minX() - other.minX()) <= tolerance && std::abs(minY() - other.minY()) <= tolerance &&
           std::abs(width() - other.width()) <= tolerance && std::abs(height() - other.height()) <= tolerance;
}

// The far edge becomes the near one: with a height of 1080, y 100 and height 50 give y 930, and
// flipping again gives 100.
Rect Rect::flipped(double primaryHeight) const {
    return {minX(), primaryHeight - maxY(), width(), height()};
}

}  // namespace tamsel
