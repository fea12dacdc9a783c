#pragma once

#include <optional>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The tray's CPU and memory meter: two small level bars side by side (stacked on a vertical
// bar), empty before the first sample.
struct ResourceMeterView {
    // 0...1; none before the first sample.
    std::optional<double> cpu;
    std::optional<double> memory;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;
    bool vertical = false;

    Drawing drawing() const;
};

}  // namespace tamsel
