#pragma once

#include "app/taskbar/Measure.h"
#include "core/Text.h"

// Text 0.5 em per character and 1.25 em high; symbols one em square. Layout tests need
// lengths that are easy to add up, not real fonts. The marks that isolate a text's direction
// take no room, as in a font.
class FixedMeasure final : public tamsel::Measure {
public:
    tamsel::Size text(std::string_view text, const tamsel::FontSpec& font) const override {
        std::string shown(text);
        for (const char* isolate : {"\u2066", "\u2067", "\u2068", "\u2069"})
            for (size_t at = shown.find(isolate); at != std::string::npos; at = shown.find(isolate, at)) shown.erase(at, 3);
        return {0.5 * font.size * static_cast<double>(tamsel::Text::graphemeCount(shown)), 1.25 * font.size};
    }
    tamsel::Size symbol(std::string_view, const tamsel::FontSpec& font) const override { return {font.size, font.size}; }
};
