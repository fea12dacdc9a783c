#pragma once

#include <algorithm>
#include <optional>

namespace tamsel {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A rectangle in double precision. Which origin it is measured from (top-left or bottom-left)
// is a property of the code that holds it, never of the value.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    // Inline: layout and painting ask for the edges millions of times.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double midX() const { return (minX() + maxX()) / 2; }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midY() const { return (minY() + maxY()) / 2; }
    double width() const { return maxX() - minX(); }    // never negative
    double height() const { return maxY() - minY(); }  // never negative

    // The same rectangle with non-negative width and height.
    Rect standardized() const;
    bool isEmpty() const;  // no area

    // Half-open: the maximum edges do not belong to the rectangle.
    bool contains(Point p) const;
    // Inclusive: a rectangle contains itself.
    bool contains(const Rect& other) const;
    // Overlap with positive area.
    bool intersects(const Rect& other) const;
    // The overlap with positive area, or nothing.
    std::optional<Rect> intersection(const Rect& other) const;
    double intersectionArea(const Rect& other) const;
    Rect united(const Rect& other) const;
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    // Whether the x, the y, the width and the height each differ by at most `tolerance`.
    bool nearlyEqual(const Rect& other, double tolerance) const;

    // Converts between a top-left origin and a bottom-left origin on the primary display of
    // the given height; applying it twice gives the rectangle back.
    Rect flipped(double primaryHeight) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tamsel
