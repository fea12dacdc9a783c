#pragma once

#include <string_view>

#include "app/taskbar/FontSpec.h"
#include "core/Geometry.h"

namespace tamsel {

// Sizes of text and symbols on one line, for the views that size themselves from their
// content. The painters measure with real fonts; tests pass fixed advances.
class Measure {
public:
    virtual ~Measure() = default;
    virtual Size text(std::string_view text, const FontSpec& font) const = 0;
    // A symbol of the symbol registry; an unknown name measures as an empty glyph.
    virtual Size symbol(std::string_view name, const FontSpec& font) const = 0;
};

}  // namespace tamsel
