#pragma once

#include "app/taskbar/Measure.h"
#include "core/Text.h"

// Text 0.5 em per character and 1.25 em high; symbols one em square. Layout tests need
// lengths that are easy to add up, not real fonts.
class FixedMeasure final : public tamsel::Measure {
public:
    tamsel::Size text(std::string_view text, const tamsel::FontSpec& font) const override {
        return {0.5 * font.size * static_cast<double>(tamsel::Text::graphemeCount(text)), 1.25 * font.size};
    }
    tamsel::Size symbol(std::string_view, const tamsel::FontSpec& font) const override { return {font.size, font.size}; }
};
