/*
 * Answers what each snap target is called, what it covers and how it is titled, and works
 * backwards from a window's frame to the target it fills. The forward lookups all go through one
 * table, indexed by the enumeration's numeric value. The reverse search walks the list of cases,
 * turns each one's fractions into a real zone and compares edges. The enumeration, the table and
 * the list therefore have to change together.
 */
#include "core/SnapTarget.h"

#include <array>
#include <cmath>

#include "core/Localization.h"

namespace tamsel {

namespace {

constexpr double third = 1.0 / 3.0;
constexpr double twoThirds = 2.0 / 3.0;

struct TargetInfo {
    std::string_view name;
    NormalizedRect rect;
    const char* title;
};

// Indexed by the enumeration's value.
constexpr std::array<TargetInfo, 14> targetInfo = {{
    {"maximize", {0, 0, 1, 1}, "Maximize"},
    {"leftHalf", {0, 0, 0.5, 1}, "Left half"},
    {"rightHalf", {0.5, 0, 0.5, 1}, "Right half"},
    {"topHalf", {0, 0, 1, 0.5}, "Top half"},
    {"bottomHalf", {0, 0.5, 1, 0.5}, "Bottom half"},
    {"topLeft", {0, 0, 0.5, 0.5}, "Top left"},
    {"topRight", {0.5, 0, 0.5, 0.5}, "Top right"},
    {"bottomLeft", {0, 0.5, 0.5, 0.5}, "Bottom left"},
    {"bottomRight", {0.5, 0.5, 0.5, 0.5}, "Bottom right"},
    {"leftThird", {0, 0, third, 1}, "Left third"},
    {"centerThird", {third, 0, third, 1}, "Center third"},
    {"rightThird", {twoThirds, 0, third, 1}, "Right third"},
    {"leftTwoThirds", {0, 0, twoThirds, 1}, "Left two thirds"},
    {"rightTwoThirds", {third, 0, twoThirds, 1}, "Right two thirds"},
}};

// The order matters to snapTargetMatching: when the tolerance is wide enough for several zones to
// fit, the earliest case here wins.
constexpr SnapTarget cases[] = {
    SnapTarget::maximize,      SnapTarget::leftHalf,      SnapTarget::rightHalf,
    SnapTarget::topHalf,       SnapTarget::bottomHalf,    SnapTarget::topLeft,
    SnapTarget::topRight,      SnapTarget::bottomLeft,    SnapTarget::bottomRight,
    SnapTarget::leftThird,     SnapTarget::centerThird,   SnapTarget::rightThird,
    SnapTarget::leftTwoThirds, SnapTarget::rightTwoThirds,
};

// The index is not checked, so the target must be one of the declared enumerators.
const TargetInfo& info(SnapTarget target) { return targetInfo[static_cast<std::size_t>(target)]; }

}  // namespace

std::string_view toString(SnapTarget target) { return info(target).name; }

template <> std::span<const SnapTarget> allCases<SnapTarget>() { return cases; }

NormalizedRect rect(SnapTarget target) { return info(target).rect; }

std::string title(SnapTarget target) { return tr(info(target).title); }

std::optional<SnapTarget> snapTargetMatching(const Rect& frame, const Rect& visible, double tolerance) {
    // The limit is inclusive: with a tolerance of 5, a zone edge at 400 accepts a frame edge at
    // 405 but not at 406.
    const auto near = [tolerance](double a, double b) { return std::abs(a - b) <= tolerance; };
    for (SnapTarget target : cases) {
        const Rect zone = rect(target).frame(visible);
        if (near(zone.minX(), frame.minX()) && near(zone.minY(), frame.minY()) &&
            near(zone.maxX(), frame.maxX()) && near(zone.maxY(), frame.maxY()))
            return target;
    }
    return std::nullopt;
}

}  // namespace tamsel
