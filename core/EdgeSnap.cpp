#include "core/EdgeSnap.h"

#include <algorithm>

namespace tamsel::EdgeSnap {

namespace {

bool anyContains(const std::vector<Rect>& frames, Point probe) {
    return std::any_of(frames.begin(), frames.end(), [&](const Rect& f) { return f.contains(probe); });
}

}  // namespace

std::optional<SnapTarget> target(Point at, const Rect& screen, const std::vector<Rect>& others) {
    const Rect& s = screen;
    if (!s.insetBy(-1, -1).contains(at)) return std::nullopt;

    // The last whole point inside the screen is maxX - 1 (and maxY - 1): the band is measured
    // from there on the right and top, from minX on the left.
    const bool left = at.x <= s.minX() + edgeBand && !anyContains(others, {s.minX() - 2, at.y});
    const bool right =
        at.x >= (s.maxX() - 1) - edgeBand && !anyContains(others, {s.maxX() + 1, at.y});
    const bool top = at.y >= (s.maxY() - 1) - edgeBand && !anyContains(others, {at.x, s.maxY() + 1});

    if (!left && !right) return top ? std::optional{SnapTarget::maximize} : std::nullopt;
    if (at.y >= s.maxY() - cornerBand) return left ? SnapTarget::topLeft : SnapTarget::topRight;
    if (at.y <= s.minY() + cornerBand) return left ? SnapTarget::bottomLeft : SnapTarget::bottomRight;
    return left ? SnapTarget::leftHalf : SnapTarget::rightHalf;
}

}  // namespace tamsel::EdgeSnap
