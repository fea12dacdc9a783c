#pragma once

#include <vector>

#include "core/Geometry.h"

namespace tamsel {

// One step of an outline, in view coordinates (y down). Arc angles are in degrees, measured
// clockwise on screen from the positive x axis, and run from `startAngle` to `endAngle`.
struct PathElement {
    enum class Kind { move, line, arc, close };
    Kind kind = Kind::move;
    Point point;   // move, line
    Point center;  // arc
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;

    friend bool operator==(const PathElement&, const PathElement&) = default;
};

// The outline of the classic Start tab: square on the left, rounded on the right.
namespace XPStartShape {

// The smaller of half the rectangle's height and 12 points.
double cornerRadius(const Rect& rect);
std::vector<PathElement> path(const Rect& rect);

}  // namespace XPStartShape

}  // namespace tamsel
