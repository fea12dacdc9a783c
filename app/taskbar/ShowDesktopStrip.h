#pragma once

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The narrow strip at the very end of the bar: a separator line, then a plain area that fills
// while hovered.
struct ShowDesktopStrip {
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;
    bool vertical = false;
    // The bar's thickness across its edge.
    double thickness = 0;

    Drawing drawing() const;

    friend bool operator==(const ShowDesktopStrip&, const ShowDesktopStrip&) = default;
};

}  // namespace tamsel
