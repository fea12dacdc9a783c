/*
 * Turns a theme and a size into the lengths a bar is drawn with, then answers questions about
 * thickness, widths and capacity from them. The constructor fills the fields and the const methods
 * only read them. The theme itself is not kept, which is why the search width has to be asked for
 * with the theme again.
 */
#include "core/TaskbarMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamsel {

namespace {

struct SizeLengths {
    double bar;
    double icon;
};

SizeLengths lengths(TaskbarSize size) {
    switch (size) {
        case TaskbarSize::small: return {32, 18};
        case TaskbarSize::medium: return {40, 24};
        case TaskbarSize::large: break;
    }
    // Large leaves the switch here, so a value outside the enumeration still gets a result.
    return {48, 26};
}

}  // namespace

TaskbarMetrics::TaskbarMetrics(TaskbarTheme theme, TaskbarSize size) {
    const SizeLengths l = lengths(size);
    const bool classic = theme == TaskbarTheme::windowsXP;
    barHeight = l.bar;
    iconSize = l.icon;
    buttonWidth = std::round(l.bar);
    labeledButtonWidth = classic ? 160 : 168;
    // The classic width ignores the size; the others grow with the bar, 48 + 32 = 80 for large.
    verticalWidth = classic ? 104 : l.bar + 32;
}

double TaskbarMetrics::thickness(TaskbarEdge edge) const { return isVertical(edge) ? verticalWidth : barHeight; }

double TaskbarMetrics::searchWidth(SearchStyle style, TaskbarTheme theme) const {
    switch (style) {
        case SearchStyle::hidden: return 0;
        case SearchStyle::icon: return std::round(buttonWidth * 0.8);
        case SearchStyle::iconAndLabel: return 92;
        case SearchStyle::box: break;
    }
    return theme == TaskbarTheme::windows10 ? 240 : 200;
}

double TaskbarMetrics::buttonWidthFor(bool showLabels) const { return showLabels ? labeledButtonWidth : buttonWidth; }

// The floor of 96 wins for medium, where 40 * 2.2 is 88; large gives 105.6, rounded to 106.
double TaskbarMetrics::minimumLabeledWidth() const { return std::max(96.0, std::round(buttonWidth * 2.2)); }

double TaskbarMetrics::launcherWidth() const { return std::round(buttonWidth * 0.72); }

double TaskbarMetrics::width(const TaskbarItem& item, bool showLabels, double labeledWidth) const {
    // Tested first, so a launcher stays narrow even when labels are on.
    if (item.kind == TaskbarItem::Kind::launcher) return launcherWidth();
    if (showLabels && item.isRunning) return labeledWidth;
    return buttonWidth;
}

int64_t TaskbarMetrics::capacity(bool showLabels, double length) const {
    // Each button takes 2 points beyond its width: 500 points hold 500 / 50 = 10 large unlabelled
    // buttons.
    const double count = std::trunc(length / (buttonWidthFor(showLabels) + 2));
    // Converting a value an int64 cannot hold is undefined: clamp first. 2^63 is exact as a
    // double, so anything at or above it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(count) || count < 1) return 1;
    if (count >= limit) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(count);
}

}  // namespace tamsel
