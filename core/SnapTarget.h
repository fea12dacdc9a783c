#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

inline constexpr std::array<SnapTarget, 14> allSnapTargets = {
    SnapTarget::maximize,      SnapTarget::leftHalf,      SnapTarget::rightHalf,
    SnapTarget::topHalf,       SnapTarget::bottomHalf,    SnapTarget::topLeft,
    SnapTarget::topRight,      SnapTarget::bottomLeft,    SnapTarget::bottomRight,
    SnapTarget::leftThird,     SnapTarget::centerThird,   SnapTarget::rightThird,
    SnapTarget::leftTwoThirds, SnapTarget::rightTwoThirds,
};

std::string toString(SnapTarget target);
std::optional<SnapTarget> snapTargetFromString(std::string_view text);

// The target's fixed fractions of a visible frame.
NormalizedRect rect(SnapTarget target);
// The localized title.
std::string title(SnapTarget target);

// The first target whose zone in `visible` has all four edges within `tolerance` of the
// frame's edges.
std::optional<SnapTarget> snapTargetMatching(const Rect& frame, const Rect& visible, double tolerance);

}  // namespace tamsel
