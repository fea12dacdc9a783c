/*
 * Turns a platform screen into a display record: the number from its device description leads to a
 * text id, and both frames are converted to the shared top-left coordinates. Without a number
 * there is no record.
 */
#include "app/tracking/DisplayInfo.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/ScreenGeometry.h"

namespace tamsel {

std::optional<platform::DisplayID> screenNumber(const platform::Screen& screen) {
    const auto it = screen.deviceDescription.find(platform::ScreenKey::screenNumber);
    if (it == screen.deviceDescription.end()) return std::nullopt;
    if (const auto* n = it->second.get<int64_t>()) return static_cast<platform::DisplayID>(*n);
    if (const auto* d = it->second.get<double>()) {
        // As an unsigned 32-bit reading of the number: whole part, wrapped.
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.0e18) return std::nullopt;
        // The cast goes through a signed 64-bit value because a negative or too large double has
        // no defined direct conversion to an unsigned type. So -1.0 becomes 4294967295 and 7.9
        // becomes 7.
        return static_cast<platform::DisplayID>(static_cast<int64_t>(*d));
    }
    return std::nullopt;
}

std::string displayUUIDString(platform::DisplayID displayID, const platform::WindowServer& windowServer) {
    if (auto uuid = windowServer.displayUUID(displayID)) return *uuid;
    return "display-" + std::to_string(displayID);
}

std::optional<DisplayInfo> DisplayInfo::make(size_t index, const platform::Screen& screen, double primaryHeight,
                                             const platform::WindowServer& windowServer) {
    const auto number = screenNumber(screen);
    if (!number) return std::nullopt;
    DisplayInfo info;
    info.screen = screen;
    info.displayID = *number;
    info.area.id = displayUUIDString(*number, windowServer);
    info.area.name = screen.localizedName;
    info.area.isMain = index == 0;
    // Flipped on the primary screen's height, not this screen's own, so that the frames of
    // different displays stay comparable.
    info.area.frame = ScreenGeometry::flip(screen.frame, primaryHeight);
    info.area.visibleFrame = ScreenGeometry::flip(screen.visibleFrame, primaryHeight);
    return info;
}

}  // namespace tamsel
