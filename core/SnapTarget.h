#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/EnumText.h"
#include "core/Geometry.h"
#include "core/NormalizedRect.h"

namespace tamsel {

// The fourteen named places a window can be snapped to. Stored as the case name.
enum class SnapTarget {
    maximize,
    leftHalf,
    rightHalf,
    topHalf,
    bottomHalf,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
    leftThird,
    centerThird,
    rightThird,
    leftTwoThirds,
    rightTwoThirds,
};

std::string_view toString(SnapTarget target);
template <> std::span<const SnapTarget> allCases<SnapTarget>();

// The target's fixed fractions of a visible frame.
NormalizedRect rect(SnapTarget target);
// The localized title.
std::string title(SnapTarget target);

// The first target whose zone in `visible` has all four edges within `tolerance` of the
// frame's edges.
std::optional<SnapTarget> snapTargetMatching(const Rect& frame, const Rect& visible, double tolerance);

}  // namespace tamsel
