#pragma once

#include <optional>

#include "core/DisplayArea.h"
#include "platform/Screens.h"
#include "platform/WindowServer.h"

namespace tamsel {

// One connected display: the screen as the platform gave it, its display number and its area
// in top-left-origin coordinates.
struct DisplayInfo {
    platform::Screen screen;
    platform::DisplayID displayID = 0;
    DisplayArea area;

    // The display at `index` of the platform's screen list: its id is the display's UUID text
    // (else "display-<number>"), it is main exactly at index 0, and its frames are flipped on
    // `primaryHeight`. None for a screen without a display number.
    static std::optional<DisplayInfo> make(size_t index, const platform::Screen& screen, double primaryHeight,
                                           const platform::WindowServer& windowServer);

    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

// The display number of a screen's device description ("NSScreenNumber"), when it is a number.
std::optional<platform::DisplayID> screenNumber(const platform::Screen& screen);

// The text of a display's UUID, or "display-<number>" for a display without one.
std::string displayUUIDString(platform::DisplayID displayID, const platform::WindowServer& windowServer);

}  // namespace tamsel
