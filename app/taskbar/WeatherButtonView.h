#pragma once

#include <optional>
#include <string>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "app/taskbar/TraySources.h"
#include "core/TaskbarMetrics.h"
#include "core/TemperatureUnit.h"

namespace tamsel {

// The weather button of a centred bar: the condition's symbol beside the temperature over the
// condition, or the faint weather symbol before the first report.
struct WeatherButtonView {
    // A longer condition is cut short.
    static constexpr double maxConditionWidth = 120;

    std::optional<WeatherReport> report;
    TemperatureUnit unit = TemperatureUnit::celsius;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;

    // The temperature in the unit, ", " and the condition; "Weather" before the first report.
    std::string helpText() const;
    Drawing drawing(const Measure& measure) const;

    friend bool operator==(const WeatherButtonView&, const WeatherButtonView&) = default;
};

}  // namespace tamsel
