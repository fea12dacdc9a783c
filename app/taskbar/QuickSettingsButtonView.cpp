#include "app/taskbar/QuickSettingsButtonView.h"

#include <vector>

#include "app/taskbar/IconButtonView.h"

namespace tamsel {

Drawing QuickSettingsButtonView::drawing(const Measure& measure) const {
    const FontSpec font{metrics.iconSize * 0.55};
    const double padding = 8, spacing = 6;
    std::vector<std::string> names;
    if (networkSymbol) names.push_back(*networkSymbol);
    if (!volumeSymbol.empty()) names.push_back(volumeSymbol);
    if (batterySymbol) names.push_back(*batterySymbol);
    double width = padding;
    std::vector<std::pair<std::string, Size>> glyphs;
    for (const auto& name : names) {
        const Size size = measure.symbol(name, font);
        glyphs.emplace_back(name, size);
        width += size.width + spacing;
    }
    width += padding - (glyphs.empty() ? 0 : spacing);
    const Rect frame(0, 0, std::max(width, metrics.buttonWidth * 0.8), metrics.barHeight - 4);
    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    double x = (frame.width() - (width - 2 * padding)) / 2;
    for (const auto& [name, size] : glyphs) {
        result.items.push_back(
            SymbolItem{Rect(x, (frame.height() - size.height) / 2, size.width, size.height), name, font, style.foreground});
        x += size.width + spacing;
    }
    return result;
}

}  // namespace tamsel
