/*
 * Picks a neighbouring display in left-to-right order and works out where a window lands on
 * another display. The two steps are independent: neighbor chooses by id, while frame maps a
 * rectangle between two areas the caller supplies. Nothing is kept between calls.
 */
#include "core/DisplayMove.h"

#include <algorithm>
#include <cmath>

#include "core/SnapTarget.h"

namespace tamsel::DisplayMove {

namespace {

// Where the window stands within the free space along one axis, 0 (start) to 1 (end).
double place(double offset, double freeSpace) {
    // A window as large as its display or larger leaves no free space and goes to the start; the
    // test also rejects NaN.
    if (!(freeSpace > 0)) return 0;
    const double fraction = offset / freeSpace;
    if (!(fraction > 0)) return 0;
    return std::min(fraction, 1.0);
}

}  // namespace

std::vector<DisplayArea> sortedDisplays(std::vector<DisplayArea> displays) {
    std::stable_sort(displays.begin(), displays.end(), [](const DisplayArea& a, const DisplayArea& b) {
        if (a.frame.minX() != b.frame.minX()) return a.frame.minX() < b.frame.minX();
        return a.frame.minY() < b.frame.minY();
    });
    return displays;
}

std::optional<DisplayArea> neighbor(std::string_view id, const std::vector<DisplayArea>& displays, bool forward) {
    const auto sorted = sortedDisplays(displays);
    const std::size_t n = sorted.size();
    if (n < 2) return std::nullopt;
    const auto it = std::find_if(sorted.begin(), sorted.end(), [&](const DisplayArea& d) { return d.id == id; });
    if (it == sorted.end()) return std::nullopt;
    const auto i = static_cast<std::size_t>(it - sorted.begin());
    // Adding n first keeps the unsigned index from dropping below zero: of three displays,
    // backward from 0 gives (0 + 3 - 1) % 3 = 2.
    return sorted[forward ? (i + 1) % n : (i + n - 1) % n];
}

Rect frame(const Rect& window, const Rect& from, const Rect& to) {
    if (const auto target = snapTargetMatching(window, from, snapTolerance)) return rect(*target).frame(to);

    const double w = std::min(window.width(), to.width());
    const double h = std::min(window.height(), to.height());
    // An offset of 300 with 600 free gives 0.5, so a target with 1200 free puts the window at 600.
    const double fx = place(window.minX() - from.minX(), from.width() - window.width());
    const double fy = place(window.minY() - from.minY(), from.height() - window.height());
    return {std::round(to.minX() + fx * (to.width() - w)), std::round(to.minY() + fy * (to.height() - h)), w, h};
}

}  // namespace tamsel::DisplayMove
