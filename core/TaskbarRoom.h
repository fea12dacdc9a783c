#pragma once

#include <optional>

#include "core/TaskbarEnums.h"
#include "core/TaskbarMetrics.h"
#include "core/TaskbarSettings.h"

namespace tamsel {

// How much of a bar's length its fixed parts (the start group with the search, and the tray)
// take, so that the rest is room for task buttons. The bar's views draw with the same lengths
// where they are fixed; parts whose length follows their text are estimated here until the bar
// has measured them. All lengths in points.
namespace TaskbarRoom {

// The lengths themselves.
struct Lengths {
    // A search box needs a horizontal bar at least this long; a shorter one shows the icon.
    static constexpr double searchBoxMinimumBarLength = 900;
    // The show-desktop strip along the bar: the modern theme's, and the older themes'.
    static constexpr double showDesktopStrip = 10;
    static constexpr double classicShowDesktopStrip = 8;

    // Kept clear beside the start group and the tray, and for the quick-launch divider.
    static constexpr double startClearance = 12;
    static constexpr double trayClearance = 16;
    static constexpr double quickLaunchDivider = 14;

    // Estimates before the bar measured its parts. The classic Start tab carries a word.
    static constexpr double classicStart = 104;
    static constexpr double clock = 96;
    static constexpr double inputSource = 32;
    static constexpr double quickSettings = 84;
    static constexpr double resourceMeter = 72;
    // The hidden-icons chevron and the tray's edges, in button widths.
    static constexpr double trayEdgeButtons = 1.6;
    // A vertical bar: its start group and tray are about six bar heights long, plus a margin,
    // plus the clock's and the meter's stacked lines.
    static constexpr double verticalBarHeights = 6;
    static constexpr double verticalMargin = 28;
    static constexpr double verticalClock = 50;
    static constexpr double verticalResourceMeter = 34;
};

// The search style a bar shows for the setting: on a vertical bar every visible style is an
// icon; a box needs a bar `searchBoxMinimumBarLength` long (a bar whose length is not known yet,
// 0, keeps it).
SearchStyle effectiveSearchStyle(SearchStyle setting, bool vertical, double barLength);

// The show-desktop strip's length along a bar of the theme.
double showDesktopStripLength(TaskbarTheme theme);

// What the start group, the search and the tray of a bar `length` long are expected to take
// before the bar measured them. A centred horizontal bar keeps the tray's room on both sides.
double estimatedFixedLength(const TaskbarSettings& settings, const TaskbarMetrics& metrics, double length);

// The room a bar keeps for its fixed parts: from the measured start group and tray when the bar
// has both, else the estimate. A centred strip on a horizontal bar (the start group and the
// buttons together) must stay clear of the tray on both sides, so such a bar keeps the tray's
// room twice.
double fixedLength(const TaskbarSettings& settings, const TaskbarMetrics& metrics, double length,
                   std::optional<double> measuredStart, std::optional<double> measuredTray);

}  // namespace TaskbarRoom

}  // namespace tamsel
