#pragma once

#include <optional>
#include <string>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The tray's CPU and memory meter: two lines of text on a horizontal bar, two gauges side by
// side on a vertical one; "—" and empty gauges before the first sample.
struct ResourceMeterView {
    static constexpr double gaugeWidth = 8;
    static constexpr double gaugeHeight = 22;

    // 0...1; none before the first sample.
    std::optional<double> cpu;
    std::optional<double> memory;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;
    bool vertical = false;

    // "CPU 43%" and "Memory 61%".
    std::string cpuLine() const;
    std::string memoryLine() const;
    // "CPU 43%, memory 61%".
    std::string toolTip() const;
    // The gauge's level for a fraction: 0 without one, else up to the gauge's height.
    static double gaugeLevel(std::optional<double> fraction);

    Drawing drawing(const Measure& measure) const;

    friend bool operator==(const ResourceMeterView&, const ResourceMeterView&) = default;
};

}  // namespace tamsel
