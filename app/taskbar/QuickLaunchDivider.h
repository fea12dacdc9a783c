#pragma once

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The thin line after the quick-launch buttons. An empty quick-launch area keeps a wider gap
// around it, so a first application can still be dropped there.
struct QuickLaunchDivider {
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool empty = false;
    bool vertical = false;

    Drawing drawing() const;

    friend bool operator==(const QuickLaunchDivider&, const QuickLaunchDivider&) = default;
};

}  // namespace tamsel
