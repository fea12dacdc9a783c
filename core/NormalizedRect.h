#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "core/Geometry.h"
#include "core/JsonFwd.h"

namespace tamsel {

// A rectangle as fractions of an area (top-left origin, y down): y = 0 touches the area's top.
struct NormalizedRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static const NormalizedRect full;

    constexpr NormalizedRect() = default;
    constexpr NormalizedRect(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}
    // The fractions of the part of `frame` inside `area`; a frame wholly outside gives the
    // fractions of the whole frame, an empty area gives `full`. Nothing is rounded.
    NormalizedRect(const Rect& frame, const Rect& area);

    // The frame inside `area`, built from edges that are each rounded to whole points, so that
    // neighbouring zones share their edges exactly.
    Rect frame(const Rect& area) const;

    // {"x", "y", "width", "height"}; reading needs all four as numbers.
    Json toJson() const;
    static std::optional<NormalizedRect> fromJson(const Json& json);

    friend bool operator==(const NormalizedRect&, const NormalizedRect&) = default;
};

inline constexpr NormalizedRect NormalizedRect::full{0, 0, 1, 1};

}  // namespace tamsel

template <>
struct std::hash<tamsel::NormalizedRect> {
    std::size_t operator()(const tamsel::NormalizedRect& r) const noexcept;
};
