/*
 * Draws the weather button as a symbol with the temperature above the condition text, and words
 * its help text. Everything is measured first, because the button's width follows from its
 * content, and the items are then placed from those sizes. Without a report, only a dimmed symbol
 * remains.
 */
#include "app/taskbar/WeatherButtonView.h"

#include <algorithm>

#include "app/taskbar/IconButtonView.h"
#include "core/Localization.h"
#include "core/WeatherFormat.h"

namespace tamsel {

namespace {

constexpr const char* weatherFallbackSymbol = "cloud.sun";

}  // namespace

// Uses the same formatter and `unit` as `drawing`, so the help and the button show the same
// temperature.
std::string WeatherButtonView::helpText() const {
    if (!report) return tr("Weather");
    return WeatherFormat::temperature(report->temperature, unit) + ", " + report->condition;
}

Drawing WeatherButtonView::drawing(const Measure& measure) const {
    const FontSpec symbolFont{metrics.iconSize * 0.8}, temperatureFont{12, FontSpec::Weight::semibold},
        conditionFont{11};
    // The fallback covers both a missing report and a report without a symbol name; only the
    // missing report also dims the symbol.
    const std::string symbol = report && !report->symbolName.empty() ? report->symbolName : weatherFallbackSymbol;
    const double padding = 10, spacing = 8, height = metrics.barHeight - 4;
    const Size glyph = measure.symbol(symbol, symbolFont);
    std::string temperature;
    Size top, bottom;
    if (report) {
        temperature = WeatherFormat::temperature(report->temperature, unit);
        top = measure.text(temperature, temperatureFont);
        bottom = measure.text(report->condition, conditionFont);
    }
    // The condition is cut short rather than widening the bar without limit.
    const double stackWidth = report ? std::max(top.width, std::min(bottom.width, maxConditionWidth)) : 0;
    // Spacing is added only when there is text beside the symbol. A 20 pt glyph with a 60 pt stack
    // gives 10 + 20 + 8 + 60 + 10 = 108; without a report it is 40.
    const double width = padding + glyph.width + (report ? spacing + stackWidth : 0) + padding;
    const Rect frame(0, 0, width, height);
    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    const Color symbolColor = report ? style.foreground : style.foreground.withOpacity(0.6);
    result.items.push_back(SymbolItem{Rect(padding, (height - glyph.height) / 2, glyph.width, glyph.height), symbol,
                                      symbolFont, Fill{symbolColor}});
    if (report) {
        // Centres the two lines as one block: with height 44 and lines of 15 and 13, the
        // temperature starts at 8 and the condition at 23.
        const double x = padding + glyph.width + spacing, y = (height - top.height - bottom.height) / 2;
        result.items.push_back(TextItem{Rect(x, y, top.width, top.height), temperature, temperatureFont,
                                        style.foreground, TextAlignment::leading, false, 1, {}});
        // Takes the stack's width rather than the text's own, so a long condition stays within the
        // frame.
        result.items.push_back(TextItem{Rect(x, y + top.height, stackWidth, bottom.height), report->condition,
                                        conditionFont, style.foreground.withOpacity(0.8), TextAlignment::leading, true,
                                        1, {}});
    }
    return result;
}

}  // namespace tamsel
