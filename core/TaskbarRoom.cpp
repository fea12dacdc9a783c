/*
 * Works out how much of a bar its fixed parts take, leaving the rest for task buttons. Until both
 * the start group and the tray have been measured, the answer is summed from constants, the bar's
 * metrics and the switched-on settings; afterwards the measurements replace that sum. Both paths
 * count the tray twice on a centred horizontal bar.
 */
#include "core/TaskbarRoom.h"

#include <algorithm>

namespace tamsel::TaskbarRoom {

using L = Lengths;

SearchStyle effectiveSearchStyle(SearchStyle setting, bool vertical, double barLength) {
    // Comes before the vertical test, which would otherwise bring a hidden search back as an icon.
    if (setting == SearchStyle::hidden) return setting;
    if (vertical) return SearchStyle::icon;
    if (setting == SearchStyle::box && barLength > 0 && barLength < L::searchBoxMinimumBarLength) return SearchStyle::icon;
    return setting;
}

double showDesktopStripLength(TaskbarTheme theme) {
    return theme == TaskbarTheme::windows11 ? L::showDesktopStrip : L::classicShowDesktopStrip;
}

double estimatedFixedLength(const TaskbarSettings& s, const TaskbarMetrics& metrics, double length) {
    // A large bar with the clock and no meter gives 6 * 48 + 28 + 50 = 366.
    if (isVertical(s.edge))
        return L::verticalBarHeights * metrics.barHeight + L::verticalMargin + (s.showClock ? L::verticalClock : 0) +
               (s.showResourceMeter ? L::verticalResourceMeter : 0);
    const double start = (s.theme == TaskbarTheme::windowsXP ? L::classicStart : metrics.buttonWidth + L::startClearance) +
                         (s.separateQuickLaunch ? L::quickLaunchDivider : 0);
    // Vertical bars have already returned, hence the fixed false.
    const double search = metrics.searchWidth(effectiveSearchStyle(s.searchStyle, false, length), s.theme);
    const double tray = (s.showClock ? L::clock : 0) + (s.showInputSource ? L::inputSource : 0) +
                        (s.showQuickSettings ? L::quickSettings : 0) + (s.showResourceMeter ? L::resourceMeter : 0) +
                        (s.showDesktopButton ? L::showDesktopStrip : 0) + metrics.buttonWidth * L::trayEdgeButtons +
                        L::trayClearance;
    // With default settings on a 1440-point bar, start is 60, search 200 and tray 314.8, so the
    // centred total is 260 + 629.6 = 889.6.
    return s.alignment == TaskbarAlignment::center ? start + search + 2 * tray : start + search + tray;
}

double fixedLength(const TaskbarSettings& s, const TaskbarMetrics& metrics, double length,
                   std::optional<double> measuredStart, std::optional<double> measuredTray) {
    // One measurement alone is not mixed with estimates; both must be present.
    if (!measuredStart || !measuredTray) return estimatedFixedLength(s, metrics, length);
    // No search width is added here, because the measured start group already contains the search.
    const double start = *measuredStart + L::startClearance + (s.separateQuickLaunch ? L::quickLaunchDivider : 0);
    const double tray = *measuredTray + L::trayClearance;
    // Centred, the start group stands in the middle together with the buttons: the tray's room
    // is kept on both sides of that whole strip, so the strip's last button ends before the tray.
    return !isVertical(s.edge) && s.alignment == TaskbarAlignment::center ? start + 2 * tray : start + tray;
}

}  // namespace tamsel::TaskbarRoom
