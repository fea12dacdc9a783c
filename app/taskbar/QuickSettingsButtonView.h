#pragma once

#include <optional>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"
#include "core/TrayBattery.h"
#include "core/TrayNetworkState.h"

namespace tamsel {

// The tray's quick-settings button: the network symbol, the volume symbol and, with a battery,
// the battery glyph in one row. A network nothing has reported yet is left out.
struct QuickSettingsButtonView {
    std::optional<TrayNetworkState> network;
    double volume = 1;
    bool muted = false;
    std::optional<TrayBattery> battery;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;

    Drawing drawing(const Measure& measure) const;

    friend bool operator==(const QuickSettingsButtonView&, const QuickSettingsButtonView&) = default;
};

}  // namespace tamsel
