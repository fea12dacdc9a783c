#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "core/Color.h"
#include "core/TrayBattery.h"

namespace tamsel {

// A drawn battery: a body with the charge as a level, a terminal, a bolt while charging or a
// plug on the adapter cut out of the level, and a warning colour when it runs low. It takes
// the primary colour of the place it stands in.
struct BatteryGlyph {
    TrayBattery battery;
    // 1 draws a 20 × 10 body.
    double scale = 1;

    static Color chargingGreen();
    static Color warningRed();

    // The body, the gap and the terminal side by side.
    Size size() const;
    // "bolt.fill" while charging, else "powerplug.fill" on the adapter, else none.
    std::optional<std::string> symbol() const;
    // Green while charging, else red at 10 % or less on battery, else `primary`.
    Color fillColor(const Color& primary) const;
    // The width of the level inside the 17 × 7 inner area (at scale 1).
    double fillWidth() const;
    // The glyph's items with its top-left corner at `origin`.
    std::vector<DrawItem> items(Point origin, const Color& primary) const;
    Drawing drawing(const Color& primary) const;
};

}  // namespace tamsel
