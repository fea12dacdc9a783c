#pragma once

#include "core/Color.h"

namespace tamsel {

// What the snap preview draws: a rounded fill and border in the accent colour.
struct SnapPreviewLook {
    static constexpr double cornerRadius = 8;
    static constexpr double borderWidth = 2;
    static constexpr double fillOpacity = 0.22;
    static constexpr double borderOpacity = 0.6;

    Color fill;
    Color border;

    static SnapPreviewLook make(const Color& accent) {
        return {Color::rgb(accent.red, accent.green, accent.blue, fillOpacity),
                Color::rgb(accent.red, accent.green, accent.blue, borderOpacity)};
    }
};

}  // namespace tamsel
