#pragma once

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
    // of one width already, so `monospacedDigits` needs nothing further.
    static QFont systemFont(const FontSpec& font);

private:
    const SymbolRegistry& registry_;
};

}  // namespace tamsel
