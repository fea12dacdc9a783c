/*
 * Lays out the quick-settings button in two passes: it first measures the symbols and the battery
 * glyph to find the button's width, then places them from left to right on the hover background.
 * Both passes must use the same order, gaps and sizes, or the row would no longer fill its frame
 * evenly.
 */
#include "app/taskbar/QuickSettingsButtonView.h"

#include <vector>

#include "app/taskbar/BatteryGlyph.h"
#include "app/taskbar/IconButtonView.h"
#include "core/TrayFormatting.h"

namespace tamsel {

namespace {

constexpr double quickButtonPadding = 7;
constexpr double quickButtonSpacing = 7;
constexpr double quickButtonSymbolSize = 12.5;

}  // namespace

Drawing QuickSettingsButtonView::drawing(const Measure& measure) const {
    const FontSpec font{quickButtonSymbolSize};
    std::vector<TrayFormatting::TraySymbol> symbols;
    if (network) symbols.push_back(TrayFormatting::networkSymbol(*network));
    // The volume symbol is added in any case, so the row is never empty and `count - 1` below
    // cannot wrap around.
    symbols.push_back({TrayFormatting::volumeSymbol(muted, volume), 1});
    std::vector<Size> sizes;
    double content = 0;
    for (const auto& symbol : symbols) {
        sizes.push_back(measure.symbol(symbol.name, font));
        content += sizes.back().width;
    }
    std::optional<BatteryGlyph> glyph;
    if (battery) {
        glyph = BatteryGlyph{*battery, 1};
        content += glyph->size().width;
    }
    const size_t count = symbols.size() + (glyph ? 1 : 0);
    // Three parts have two gaps: 14 points, and the padding at both ends adds another 14.
    content += quickButtonSpacing * static_cast<double>(count - 1);

    const Rect frame(0, 0, content + 2 * quickButtonPadding, metrics.barHeight - 4);
    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    double x = quickButtonPadding;
    for (size_t i = 0; i < symbols.size(); ++i) {
        // A value of 1 or more is passed on as none, so the volume symbol, added with 1, carries
        // no variable value.
        const std::optional<double> value =
            symbols[i].variableValue < 1 ? std::optional(symbols[i].variableValue) : std::nullopt;
        result.items.push_back(SymbolItem{Rect(x, (frame.height() - sizes[i].height) / 2, sizes[i].width, sizes[i].height),
                                          symbols[i].name, font, Fill{style.foreground}, value});
        x += sizes[i].width + quickButtonSpacing;
    }
    // `x` already includes the gap after the last symbol.
    if (glyph) {
        auto items = glyph->items({x, (frame.height() - glyph->size().height) / 2}, style.foreground);
        result.items.insert(result.items.end(), items.begin(), items.end());
    }
    return result;
}

}  // namespace tamsel
