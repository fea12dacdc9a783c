#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QFont>

#include "app/taskbar/Measure.h"
#include "app/taskbar/SymbolRegistry.h"

namespace tamsel {

// Measures with the fonts the painters draw with: the system face for text (Hangul from the
// Nanum fonts through fontconfig) and the symbol registry's icon font for symbols.
class QtMeasure final : public Measure {
public:
    explicit QtMeasure(const SymbolRegistry& registry = SymbolRegistry::shared()) : registry_(registry) {}

    Size text(std::string_view text, const FontSpec& font) const override;
    Size symbol(std::string_view name, const FontSpec& font) const override;

    // The system face at a size in points (one point is one pixel at scale 1). Its digits are
    // of one width already, so `monospacedDigits` needs nothing further when drawing; measuring
    // takes every digit as wide as a zero.
    static QFont systemFont(const FontSpec& font);

    // How many text sizes are kept before the cache starts over.
    static constexpr size_t textCacheLimit = 1024;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using TextSizes = std::unordered_map<std::string, Size, KeyHash, std::equal_to<>>;

    const SymbolRegistry& registry_;
    // Shaping a text is the costly part of laying a bar out, and the bar shows the same
    // titles over and over. Kept per font, for the application font they were measured in.
    mutable std::vector<std::pair<FontSpec, TextSizes>> texts_;
    mutable size_t textCount_ = 0;
    mutable QFont measuredIn_;
    mutable std::string digitShape_;
};

}  // namespace tamsel
