#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"

namespace tamsel {

// Where the parts of one titled card stand, in the card's own top-left space: the title, the
// rounded body stretched across the width with each control at its leading edge, and the
// footer under it when there is one, then the card's empty space below.
struct SettingsSectionLayout {
    Rect title;
    Rect body;
    std::vector<Rect> content;
    std::optional<Rect> footer;
    // The whole card with the space below it.
    double height = 0;
};

namespace SettingsSection {

// Lays out a card `width` wide from the measured heights of its title and footer (the footer
// measured wrapped at `width`) and the sizes its controls want; a control wider than the body
// gets the body's width.
SettingsSectionLayout layout(double width, double titleHeight, const std::vector<Size>& content,
                             std::optional<double> footerHeight);

// Adaptive grid columns across `width`: as many as fit at `minimum` with `spacing` between
// them (at least one), each as wide as the width shares out but at most `maximum`.
struct GridColumns {
    size_t count = 1;
    double width = 0;
};
GridColumns gridColumns(double width, double minimum, double maximum, double spacing);

}  // namespace SettingsSection

}  // namespace tamsel
