#pragma once

#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "tests/surfaces/SurfaceCheck.h"

namespace tamsel::surfaces {

// A popup whose edge blends into what lies around it.
inline constexpr const char* edgeKind = "edge";

// The contrast ratio at which a popup's edge stands apart from its surroundings, or a line a
// pixel wide from what lies on both its sides: enough for the eye to follow the edge at a glance.
inline constexpr double edgeContrast = 1.3;
// The share of a side's edge that may blend in: a few pixels of antialiased corner.
inline constexpr double edgeBlendAllowed = 0.04;

// Where a popup's edge does not stand apart from what lies around it in the picture of the
// screen. The popup's shape is the pixels of `alone` (the popup drawn by itself, its top-left at
// `at` in the picture) at least half opaque. At each pixel of its edge, across the edge, the edge
// reads when the popup's outermost pixel, or the one in from it, and the pixel beyond a hairline
// outside it differ by `edgeContrast`, or when a line a pixel wide just inside or just outside the
// edge differs by as much from both its neighbours. A side of the shape (its edges that face up, down, left or right)
// fails when more than `edgeBlendAllowed` of its pixels do not read. Edges under `above` (the
// frames, in the picture, of what stands over the popup) or too near the picture's border to be
// seen across are not looked at.
std::vector<Finding> edgeFindings(const std::string& name, const QImage& alone, QPoint at, const QImage& picture,
                                  const std::vector<QRect>& above = {});

}  // namespace tamsel::surfaces
