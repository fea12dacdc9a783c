#include "core/SnapTarget.h"

#include <cmath>

#include "core/Localization.h"

namespace tamsel {

namespace {

constexpr double third = 1.0 / 3.0;
constexpr double twoThirds = 2.0 / 3.0;

struct TargetInfo {
    const char* name;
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

const TargetInfo& info(SnapTarget target) { return targetInfo[static_cast<std::size_t>(target)]; }

}  // namespace

std::string toString(SnapTarget target) { return info(target).name; }

std::optional<SnapTarget> snapTargetFromString(std::string_view text) {
    for (SnapTarget target : allSnapTargets)
        if (text == info(target).name) return target;
    return std::nullopt;
}

NormalizedRect rect(SnapTarget target) { return info(target).rect; }

std::string title(SnapTarget target) { return tr(info(target).title); }

std::optional<SnapTarget> snapTargetMatching(const Rect& frame, const Rect& visible, double tolerance) {
    const auto near = [tolerance](double a, double b) { return std::abs(a - b) <= tolerance; };
    for (SnapTarget target : allSnapTargets) {
        const Rect zone = rect(target).frame(visible);
        if (near(zone.minX(), frame.minX()) && near(zone.minY(), frame.minY()) &&
            near(zone.maxX(), frame.maxX()) && near(zone.maxY(), frame.maxY()))
            return target;
    }
    return std::nullopt;
}

}  // namespace tamsel
