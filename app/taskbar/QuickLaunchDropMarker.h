#pragma once

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// Where a dragged application would be pinned: a short bar in the accent colour that takes
// 4 points of the bar's length while it shows.
struct QuickLaunchDropMarker {
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool vertical = false;

    Drawing drawing() const;

    friend bool operator==(const QuickLaunchDropMarker&, const QuickLaunchDropMarker&) = default;
};

}  // namespace tamsel
