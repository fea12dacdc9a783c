/*
 * Draws the CPU and memory readings either as two stacked lines of text or as two gauges. The
 * horizontal form measures its text and takes its width from the longer line; the vertical form
 * has a fixed cell and measures nothing. Both sit on the tray's hover background and are 4 points
 * shorter than the bar height in the metrics. The lines and the tooltip share one percent
 * formatter, so their figures agree.
 */
#include "app/taskbar/ResourceMeterView.h"

#include <algorithm>
#include <cmath>

#include "app/taskbar/IconButtonView.h"
#include "core/Localization.h"
#include "core/ResourceMeterText.h"

namespace tamsel {

namespace {

constexpr double meterInset = 6;
constexpr double meterCellWidth = 30;
constexpr double meterGaugeGap = 4;

}  // namespace

std::string ResourceMeterView::cpuLine() const { return trf("CPU %@", {ResourceMeterText::percent(cpu)}); }

std::string ResourceMeterView::memoryLine() const { return tr("Memory") + " " + ResourceMeterText::percent(memory); }

std::string ResourceMeterView::toolTip() const {
    return trf("CPU %@, memory %@", {ResourceMeterText::percent(cpu), ResourceMeterText::percent(memory)});
}

double ResourceMeterView::gaugeLevel(std::optional<double> fraction) {
    // Written as a negated comparison so that NaN also gives 0, along with zero and negative
    // fractions.
    if (!fraction || !(*fraction > 0)) return 0;
    // A fraction of 0.43 gives 9.46 points, and anything above 1 stops at the full 22.
    return std::min(*fraction, 1.0) * gaugeHeight;
}

Drawing ResourceMeterView::drawing(const Measure& measure) const {
    const double height = metrics.barHeight - 4;
    if (!vertical) {
        const FontSpec font{10, FontSpec::Weight::regular, false, true};
        const std::string lines[] = {cpuLine(), memoryLine()};
        const Size first = measure.text(lines[0], font), second = measure.text(lines[1], font);
        // Rounded up so that a fractional text width never leaves the longer line short of room:
        // 61.2 becomes 62, and the insets make it 74.
        const Rect frame(0, 0, std::ceil(std::max(first.width, second.width)) + 2 * meterInset, height);
        Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
        // Centres the two lines as one block; the second starts where the first ends.
        const double top = (height - first.height - second.height) / 2;
        const double lineWidth = frame.width() - 2 * meterInset;
        result.items.push_back(TextItem{Rect(meterInset, top, lineWidth, first.height), lines[0], font, style.foreground,
                                        TextAlignment::leading, true, 1, {}});
        result.items.push_back(TextItem{Rect(meterInset, top + first.height, lineWidth, second.height), lines[1], font,
                                        style.foreground, TextAlignment::leading, true, 1, {}});
        return result;
    }
    const Rect frame(0, 0, meterCellWidth, height);
    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    // The pair takes 8 + 4 + 8 = 20 points of the 30, so the gauges start at 5 and 17.
    const double left = (frame.width() - (2 * gaugeWidth + meterGaugeGap)) / 2;
    // The gauges' shared lower edge. With a bar height of 40 the cell is 36 high, the edge lies at
    // 29 and the gauges begin at 7.
    const double bottom = (height + gaugeHeight) / 2;
    const std::optional<double> fractions[] = {cpu, memory};
    for (int i = 0; i < 2; ++i) {
        const double x = left + i * (gaugeWidth + meterGaugeGap);
        // The half-point inset keeps the one-point outline inside the gauge's 8 by 22 area.
        result.items.push_back(ShapeItem{Rect(x, bottom - gaugeHeight, gaugeWidth, gaugeHeight).insetBy(0.5, 0.5),
                                         ShapeKind::roundedRectangle, 1, std::nullopt, Stroke{style.secondaryForeground, 1},
                                         0});
        const double level = gaugeLevel(fractions[i]);
        // Drawn after the outline and hung from the lower edge, so the level grows upwards. At
        // level 0 the shape remains in the list with no height.
        result.items.push_back(ShapeItem{Rect(x, bottom - level, gaugeWidth, level), ShapeKind::roundedRectangle, 1,
                                         Fill{style.accent}, std::nullopt, 0});
    }
    return result;
}

}  // namespace tamsel
