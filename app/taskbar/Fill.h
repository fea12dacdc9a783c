#pragma once

#include <variant>
#include <vector>

#include "core/Color.h"

namespace tamsel {

// A point in a shape's bounds in fractions of its size: (0, 0) top left, (1, 1) bottom right.
struct UnitPoint {
    double x = 0;
    double y = 0;

    static UnitPoint top() { return {0.5, 0}; }
    static UnitPoint center() { return {0.5, 0.5}; }
    static UnitPoint bottom() { return {0.5, 1}; }

    friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

struct GradientStop {
    Color color;
    double location = 0;  // 0 to 1 along the gradient
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearGradient {
    std::vector<GradientStop> stops;
    UnitPoint start = UnitPoint::top();
    UnitPoint end = UnitPoint::bottom();

    // Two colours spread evenly from top to bottom.
    static LinearGradient vertical(Color top, Color bottom) { return {{{top, 0}, {bottom, 1}}, UnitPoint::top(), UnitPoint::bottom()}; }

    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// Radii in points, from the centre.
struct RadialGradient {
    std::vector<GradientStop> stops;
    UnitPoint center = UnitPoint::center();
    double startRadius = 0;
    double endRadius = 0;

    friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

// How a shape or a symbol is filled.
using Fill = std::variant<Color, LinearGradient, RadialGradient>;

// Every colour of the fill brightened by `amount` (see Color::brightened).
Fill brightened(const Fill& fill, double amount);

}  // namespace tamsel
