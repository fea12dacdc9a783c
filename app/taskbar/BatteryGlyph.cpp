/*
 * Draws a battery as a list of items: an outlined body, a layer holding the charge level and its
 * mark, and a terminal. Colour, level width and mark are each derived from the battery's state and
 * then combined in one place. All lengths are multiplied by the scale, so the proportions stay the
 * same at any size.
 */
#include "app/taskbar/BatteryGlyph.h"

#include <algorithm>

#include "core/TrayFormatting.h"

namespace tamsel {

namespace {

constexpr double glyphBodyWidth = 20, glyphBodyHeight = 10, glyphInset = 1.5;
constexpr double glyphTerminalWidth = 1.4, glyphTerminalHeight = 3.6;
constexpr double glyphOutlineOpacity = 0.5;

}  // namespace

Color BatteryGlyph::chargingGreen() { return Color::rgb255(52, 199, 89); }

Color BatteryGlyph::warningRed() { return Color::rgb255(255, 59, 48); }

// The 1 is the gap before the terminal, so scale 1 gives 22.4 × 10.
Size BatteryGlyph::size() const { return {(glyphBodyWidth + 1 + glyphTerminalWidth) * scale, glyphBodyHeight * scale}; }

std::optional<std::string> BatteryGlyph::symbol() const {
    return TrayFormatting::batterySymbol(battery.charging, battery.onAdapter);
}

Color BatteryGlyph::fillColor(const Color& primary) const {
    // Charging is tested first, so a battery at 5 % that is charging is green, not red.
    if (battery.charging) return chargingGreen();
    if (battery.percent <= 10 && !battery.onAdapter) return warningRed();
    return primary;
}

double BatteryGlyph::fillWidth() const {
    // Clamping keeps a percentage outside 0 to 100 within the body. At scale 1 the room is 20 - 3
    // = 17, so 50 % gives 8.5.
    return std::clamp(battery.percent, 0, 100) / 100.0 * (glyphBodyWidth - 2 * glyphInset) * scale;
}

std::vector<DrawItem> BatteryGlyph::items(Point origin, const Color& primary) const {
    const double s = scale;
    const Color fill = fillColor(primary);
    const Color faint = primary.withOpacity(glyphOutlineOpacity);
    const Rect body(origin.x, origin.y, glyphBodyWidth * s, glyphBodyHeight * s);
    const Rect inner(body.minX() + glyphInset * s, body.minY() + glyphInset * s, body.width() - 2 * glyphInset * s,
                     body.height() - 2 * glyphInset * s);
    const double level = fillWidth();
    std::vector<DrawItem> result;
    // The border lies inside the body's edge.
    result.push_back(ShapeItem{body.insetBy(s / 2, s / 2), ShapeKind::roundedRectangle, 3 * s - s / 2, std::nullopt,
                               Stroke{faint, s}, 0});

    // The level goes in before the mark, because the cut-out can only remove what the layer
    // already holds. Keeping both in a layer of their own leaves the border out of it.
    LayerItem charge;
    if (level > 0)
        charge.parts.push_back({ShapeItem{Rect(inner.minX(), inner.minY(), level, inner.height()), ShapeKind::roundedRectangle,
                                          1.8 * s, Fill{fill}, std::nullopt, 0}});
    if (const auto name = symbol()) {
        const SymbolItem mark{inner, *name, FontSpec{7.5 * s, FontSpec::Weight::bold}, Fill{fill}};
        // A cut-out where the level is, drawn in the fill colour where it is not.
        charge.parts.push_back({mark, LayerBlend::destinationOut});
        // The second copy is limited to the part right of the level: at 50 % and scale 1, the
        // inner area from 8.5 to 17. A full battery has no such part.
        if (inner.width() - level > 0)
            charge.parts.push_back(
                {mark, LayerBlend::normal, Rect(inner.minX() + level, inner.minY(), inner.width() - level, inner.height())});
    }
    if (!charge.parts.empty()) result.push_back(std::move(charge));

    // Stands one scaled point right of the body and is centred on its height: at scale 1 it runs
    // from y 3.2 to 6.8.
    result.push_back(ShapeItem{Rect(body.maxX() + s, body.midY() - glyphTerminalHeight * s / 2, glyphTerminalWidth * s,
                                    glyphTerminalHeight * s),
                               ShapeKind::roundedRectangle, 0.6 * s, Fill{faint}, std::nullopt, 0});
    return result;
}

Drawing BatteryGlyph::drawing(const Color& primary) const { return {size(), 1, items({0, 0}, primary), {}}; }

}  // namespace tamsel
