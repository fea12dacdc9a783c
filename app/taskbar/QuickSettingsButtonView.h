#pragma once

#include <optional>
#include <string>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The tray's quick-settings button: the network, volume and battery glyphs in one row. A glyph
// whose state is unknown is left out.
struct QuickSettingsButtonView {
    std::optional<std::string> networkSymbol;
    std::string volumeSymbol;
    std::optional<std::string> batterySymbol;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;

    Drawing drawing(const Measure& measure) const;
};

}  // namespace tamsel
