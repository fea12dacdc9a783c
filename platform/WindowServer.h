#pragma once

#include <cstdint>
#include <memory>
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

// One entry of the window list, as the program reads it. The window server gives every entry
// its owner, layer and bounds, and whole numbers; an entry that lacks one of those three or
// holds a value of the wrong kind under a key read here (a number that is not whole or out of
// range, text where a number belongs, a number where text belongs) is malformed and refused
// whole.
struct WindowListEntry {
    int32_t ownerPID = 0;
    int layer = 0;
    Rect bounds;
    std::optional<WindowID> number;
    std::optional<double> alpha;
    std::optional<std::string> ownerName;
    std::optional<std::string> name;
    size_t position = 0;  // its place in the whole list, 0 = frontmost; refused entries count too

    friend bool operator==(const WindowListEntry&, const WindowListEntry&) = default;
};

// The entry, or none when it is malformed.
std::optional<WindowListEntry> readWindowListEntry(const PropertyValue::Dictionary& entry);
// The well-formed entries of a list, front to back; none for a list that holds anything but
// dictionaries, which is no window list at all.
std::optional<std::vector<WindowListEntry>> readWindowList(const PropertyValue::Array& list);

class WindowServer;
// The on-screen list without desktop elements (the options 17), read as above; none when the
// window server gives no answer or no list.
std::optional<std::vector<WindowListEntry>> onScreenWindowList(const WindowServer& windowServer);

// The window server (Quartz window services and display services). Bounds and positions are
// in top-left-origin global coordinates. Any thread.
class WindowServer {
public:
    virtual ~WindowServer() = default;

    // CGWindowListCopyWindowInfo: one dictionary per window, front to back (higher layers
    // first). None when the window server gives no answer. Entries may lack keys or hold other
    // types than documented; readers check each value.
    virtual std::optional<PropertyValue::Array> copyWindowInfo(uint32_t options, WindowID relativeToWindow) const = 0;
    // The same answer, shared (null for none). A window server that keeps its list hands out
    // the very same array again while nothing changed, so a reader can skip a list it has
    // read already by its address.
    virtual std::shared_ptr<const PropertyValue::Array> copySharedWindowInfo(uint32_t options,
                                                                             WindowID relativeToWindow) const;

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
