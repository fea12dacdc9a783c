#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "platform/PropertyValue.h"

namespace tamsel::platform {

// One screen as AppKit describes it (NSScreen), taken when the list was asked for. Frames are
// in AppKit's bottom-left-origin global coordinates: the primary screen's frame starts at (0, 0)
// and y grows upwards; the first screen's height flips them to the top-left origin.
struct Screen {
    Rect frame;
    // The frame less the menu bar and the Dock.
    Rect visibleFrame;
    double backingScaleFactor = 1;
    std::string localizedName;
    // "NSScreenNumber": the display number (an integer); a screen may lack it.
    PropertyValue::Dictionary deviceDescription;

    friend bool operator==(const Screen&, const Screen&) = default;
};

namespace ScreenKey {
inline constexpr const char* screenNumber = "NSScreenNumber";
}  // namespace ScreenKey

// The screens (NSScreen). A change of the arrangement is posted to the default notification
// centre as NotificationName::screenParametersChanged, often several times for one change.
// Main thread.
class Screens {
public:
    virtual ~Screens() = default;
    // NSScreen.screens: the primary screen (with the menu bar and the origin) first.
    virtual std::vector<Screen> screens() const = 0;
    // NSScreen.main: the screen with the key window; none when there is no screen.
    virtual std::optional<Screen> mainScreen() const = 0;
};

}  // namespace tamsel::platform
