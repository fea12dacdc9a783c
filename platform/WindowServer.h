#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "platform/PropertyValue.h"

namespace tamsel::platform {

// Display numbers of the window server (CGDirectDisplayID; "NSScreenNumber" of a screen).
using DisplayID = uint32_t;
// Window numbers of the window server (CGWindowID).
using WindowID = uint32_t;

// The options of the window list (CGWindowListOption); the on-screen list the program reads is
// `onScreenOnly | excludeDesktopElements` (17).
namespace WindowListOption {
inline constexpr uint32_t all = 0;
inline constexpr uint32_t onScreenOnly = 1 << 0;
inline constexpr uint32_t onScreenAboveWindow = 1 << 1;
inline constexpr uint32_t onScreenBelowWindow = 1 << 2;
inline constexpr uint32_t includingWindow = 1 << 3;
inline constexpr uint32_t excludeDesktopElements = 1 << 4;
}  // namespace WindowListOption

inline constexpr WindowID nullWindowID = 0;

// The keys of one window-list entry, as the window server names them.
namespace WindowKey {
inline constexpr const char* number = "kCGWindowNumber";
inline constexpr const char* layer = "kCGWindowLayer";
inline constexpr const char* bounds = "kCGWindowBounds";  // a dictionary: "X", "Y", "Width", "Height"
inline constexpr const char* alpha = "kCGWindowAlpha";
inline constexpr const char* ownerPID = "kCGWindowOwnerPID";
inline constexpr const char* ownerName = "kCGWindowOwnerName";
inline constexpr const char* name = "kCGWindowName";
inline constexpr const char* isOnscreen = "kCGWindowIsOnscreen";
inline constexpr const char* sharingState = "kCGWindowSharingState";
inline constexpr const char* storeType = "kCGWindowStoreType";
inline constexpr const char* memoryUsage = "kCGWindowMemoryUsage";
}  // namespace WindowKey

// Window levels the program meets (CGWindowLevelKey values).
namespace WindowLevel {
inline constexpr int normal = 0;
inline constexpr int floating = 3;
inline constexpr int dock = 20;
inline constexpr int mainMenu = 24;
inline constexpr int status = 25;
inline constexpr int popUpMenu = 101;
inline constexpr int screenSaver = 1000;
}  // namespace WindowLevel

// CGRectMakeWithDictionaryRepresentation: the rectangle of a bounds dictionary ("X", "Y",
// "Width", "Height", each a number); none when a key is missing or not a number.
std::optional<Rect> rectFromDictionary(const PropertyValue::Dictionary& dictionary);
// CGRectCreateDictionaryRepresentation.
PropertyValue::Dictionary dictionaryFromRect(const Rect& rect);

// The window server (Quartz window services and display services). Bounds and positions are
// in top-left-origin global coordinates. Any thread.
class WindowServer {
public:
    virtual ~WindowServer() = default;

    // CGWindowListCopyWindowInfo: one dictionary per window, front to back (higher layers
    // first). None when the window server gives no answer. Entries may lack keys or hold other
    // types than documented; readers check each value.
    virtual std::optional<PropertyValue::Array> copyWindowInfo(uint32_t options, WindowID relativeToWindow) const = 0;

    // The connected displays (CGGetActiveDisplayList), the primary one first.
    virtual std::vector<DisplayID> activeDisplays() const = 0;
    // CGMainDisplayID: the display with the origin of the global space.
    virtual DisplayID mainDisplayID() const = 0;
    // CGDisplayCreateUUIDFromDisplayID with CFUUIDCreateString; none for a display without one.
    virtual std::optional<std::string> displayUUID(DisplayID display) const = 0;
    // CGDisplayBounds (top-left-origin global coordinates); none for an unknown display.
    virtual std::optional<Rect> displayBounds(DisplayID display) const = 0;
};

}  // namespace tamsel::platform
