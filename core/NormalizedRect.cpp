/*
 * Converts rectangles to fractions of an area and back, and stores those fractions as JSON. Going
 * to fractions keeps full precision; rounding happens only when a frame is built for a concrete
 * area.
 */
#include "core/NormalizedRect.h"

#include <cmath>

#include "core/Hash.h"
#include "core/Json.h"

namespace tamsel {

NormalizedRect::NormalizedRect(const Rect& frame, const Rect& area) {
    // Written as negated comparisons so that a NaN size also counts as empty, which keeps the
    // divisions below from running on it.
    if (!(area.width() > 0) || !(area.height() > 0)) {
        *this = full;
        return;
    }
    // The fallback for a frame outside the area can give fractions below 0 or above 1.
    const Rect inside = frame.intersection(area).value_or(frame.standardized());
    x = (inside.minX() - area.minX()) / area.width();
    y = (inside.minY() - area.minY()) / area.height();
    width = inside.width() / area.width();
    height = inside.height() / area.height();
}

Rect NormalizedRect::frame(const Rect& area) const {
    const double left = std::round(area.minX() + x * area.width());
    // Rounds the far edge rather than the width. In an area 101 wide starting at 0, both halves
    // round their common edge 50.5 to 51, giving widths 51 and 50 with no gap or overlap.
    const double right = std::round(area.minX() + (x + width) * area.width());
    const double top = std::round(area.minY() + y * area.height());
    const double bottom = std::round(area.minY() + (y + height) * area.height());
    return {left, top, right - left, bottom - top};
}

Json NormalizedRect::toJson() const {
    return Json{{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

std::optional<NormalizedRect> NormalizedRect::fromJson(const Json& json) {
    NormalizedRect r;
    // Pairs each key with the field it fills, so one loop reads all four and the first failure
    // ends it.
    for (auto [key, field] : {std::pair{"x", &r.x}, std::pair{"y", &r.y},
                              std::pair{"width", &r.width}, std::pair{"height", &r.height}}) {
        const Json* member = JsonRead::member(json, key);
        const auto value = member ? JsonRead::number(*member) : std::nullopt;
        if (!value) return std::nullopt;
        *field = *value;
    }
    return r;
}

}  // namespace tamsel

std::size_t std::hash<tamsel::NormalizedRect>::operator()(const tamsel::NormalizedRect& r) const noexcept {
    std::size_t seed = 0;
    for (double v : {r.x, r.y, r.width, r.height}) tamsel::hashCombine(seed, v);
    return seed;
}
