#include "app/taskbar/WeatherButtonView.h"

#include "app/taskbar/IconButtonView.h"
#include "core/Localization.h"
#include "core/WeatherFormat.h"

namespace tamsel {

namespace {

constexpr const char* fallbackSymbol = "cloud.sun";

}  // namespace

std::string WeatherButtonView::helpText() const {
    if (!report) return tr("Weather");
    const std::string temperature = WeatherFormat::temperature(report->temperature, unit);
    return report->condition.empty() ? temperature : temperature + " " + report->condition;
}

Drawing WeatherButtonView::drawing(const Measure& measure) const {
    const FontSpec symbolFont{metrics.iconSize * 0.7}, textFont{13, FontSpec::Weight::semibold};
    const std::string symbol = report && !report->symbolName.empty() ? report->symbolName : fallbackSymbol;
    const std::string text = report ? WeatherFormat::temperature(report->temperature, unit) : std::string();
    const Size glyph = measure.symbol(symbol, symbolFont);
    const Size label = text.empty() ? Size{} : measure.text(text, textFont);
    const double padding = 8, spacing = text.empty() ? 0 : 6;
    const Rect frame(0, 0, padding + glyph.width + spacing + label.width + padding, metrics.barHeight - 4);
    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    result.items.push_back(
        SymbolItem{Rect(padding, (frame.height() - glyph.height) / 2, glyph.width, glyph.height), symbol, symbolFont,
                   style.foreground});
    if (!text.empty())
        result.items.push_back(TextItem{Rect(padding + glyph.width + spacing, (frame.height() - label.height) / 2,
                                             label.width, label.height),
                                        text, textFont, style.foreground, TextAlignment::leading, false, 1, {}});
    return result;
}

}  // namespace tamsel
