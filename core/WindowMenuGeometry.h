#pragma once

#include <optional>

#include "core/Geometry.h"

namespace tamsel {

// Geometry rules of the window menu, in top-left-origin coordinates (y grows downwards).
namespace WindowMenuGeometry {

// The strip used when the close button's position is not known.
inline constexpr double defaultTitleStripHeight = 28;
inline constexpr double minimumTitleStripHeight = 22;
inline constexpr double maximumTitleStripHeight = 60;

// Each of the four edges of `a` lies within `tolerance` of the same edge of `b`.
bool framesMatch(const Rect& a, const Rect& b, double tolerance);

// Twice the close button's distance below the window's top, kept within 22...60; 28 without
// a close button.
double titleStripHeight(std::optional<double> closeButtonCenterY, double windowMinY);

// The point lies in the frame and less than `stripHeight` below its top.
bool titleStripContains(Point point, const Rect& frame, double stripHeight);

}  // namespace WindowMenuGeometry

}  // namespace tamsel
