#pragma once

#include <string>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/Date.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The tray's clock: the time, and the date where the bar has room. Texts follow the user's
// locale and time zone, which the platform's clock supplies.
struct ClockView {
    Date now;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;
    bool vertical = false;
    std::string localeIdentifier = "en_US";
    std::string timeZoneIdentifier = "UTC";

    // Horizontal: the time, and on bars 40 points high or more the numeric date (full stops
    // and spaces trimmed from its ends). Vertical: the time, the short weekday and the
    // numeric month and day.
    std::vector<std::string> lines() const;
    Drawing drawing(const Measure& measure) const;

    friend bool operator==(const ClockView&, const ClockView&) = default;
};

}  // namespace tamsel
