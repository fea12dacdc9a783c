#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Geometry.h"

namespace tamsel::platform {

// Input event types with the system's numbers (CGEventType; NSEvent uses the same).
enum class EventType : uint32_t {
    null = 0,
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    rightMouseUp = 4,
    mouseMoved = 5,
    leftMouseDragged = 6,
    rightMouseDragged = 7,
    keyDown = 10,
    keyUp = 11,
    flagsChanged = 12,
    scrollWheel = 22,
    otherMouseDown = 25,
    otherMouseUp = 26,
    otherMouseDragged = 27,
    // Sent to an event tap, not an input event: the system switched the tap off.
    tapDisabledByTimeout = 0xFFFFFFFE,
    tapDisabledByUserInput = 0xFFFFFFFF,
};

// A set of event types (CGEventMask): bit n stands for the type numbered n.
using EventMask = uint64_t;
constexpr EventMask eventMaskBit(EventType type) {
    const auto n = static_cast<uint32_t>(type);
    return n < 64 ? EventMask{1} << n : 0;
}
inline constexpr EventMask allEventsMask = ~EventMask{0};

// Modifier flags (CGEventFlags), with the device-dependent bits that tell left from right.
namespace EventFlag {
inline constexpr uint64_t alphaShift = 0x10000;
inline constexpr uint64_t shift = 0x20000;
inline constexpr uint64_t control = 0x40000;
inline constexpr uint64_t option = 0x80000;  // kCGEventFlagMaskAlternate
inline constexpr uint64_t command = 0x100000;
inline constexpr uint64_t secondaryFn = 0x800000;
inline constexpr uint64_t deviceLeftControl = 0x1;
inline constexpr uint64_t deviceLeftShift = 0x2;
inline constexpr uint64_t deviceRightShift = 0x4;
inline constexpr uint64_t deviceLeftCommand = 0x8;
inline constexpr uint64_t deviceRightCommand = 0x10;
inline constexpr uint64_t deviceLeftOption = 0x20;
inline constexpr uint64_t deviceRightOption = 0x40;
inline constexpr uint64_t deviceRightControl = 0x2000;
}  // namespace EventFlag

// One input event. `location` is the pointer in top-left-origin global coordinates (as
// CGEventGetLocation). `targetPID` is the application the system routes the event to: the
// frontmost one for keys, the one under the pointer (or holding the mouse) for mouse events.
struct Event {
    EventType type = EventType::null;
    Point location;
    uint16_t keyCode = 0;
    uint64_t flags = 0;
    int64_t buttonNumber = 0;  // 0 left, 1 right, 2 and up other buttons
    int64_t clickCount = 0;
    double scrollDeltaX = 0;
    double scrollDeltaY = 0;
    int32_t targetPID = 0;
    // Seconds of uptime when the event happened.
    double timestamp = 0;
    // What a key types with the keyboard's layout, modifiers ignored (charactersIgnoringModifiers
    // of the event as an application event); empty for other events and keys that type nothing.
    std::string characters;

    static Event keyboard(uint16_t keyCode, bool keyDown, uint64_t flags, std::string characters = {}) {
        Event e;
        e.type = keyDown ? EventType::keyDown : EventType::keyUp;
        e.keyCode = keyCode;
        e.flags = flags;
        e.characters = std::move(characters);
        return e;
    }

    friend bool operator==(const Event&, const Event&) = default;
};

// A session event tap (CFMachPortRef from CGEventTapCreate). It sees matching events before
// any application, newest tap first, and may swallow them. The system switches a tap off when
// its callback is too slow or on the user's request, and then sends it an event of type
// `tapDisabledByTimeout` or `tapDisabledByUserInput`; the owner enables it again.
class EventTap {
public:
    virtual ~EventTap() = default;
    virtual void setEnabled(bool enabled) = 0;  // CGEventTapEnable
    virtual bool isEnabled() const = 0;
    // CFMachPortInvalidate: the tap sees nothing more.
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// A tap's callback answers whether the event goes on or is swallowed; it may change the event.
enum class TapResult { pass, swallow };
using EventTapCallback = std::function<TapResult(Event& event)>;

// Where a posted event enters the system (CGEventTapLocation).
enum class EventTapLocation { hid, session, annotatedSession };

using MonitorToken = uint64_t;  // 0 is never a live monitor

// Pointer, keyboard state and the event stream. Callbacks of taps and monitors run on the main
// thread, one event after another in the order the events happened. Main thread.
class Events {
public:
    virtual ~Events() = default;

    // NSEvent.mouseLocation: the pointer in AppKit's bottom-left-origin coordinates.
    virtual Point mouseLocation() const = 0;
    // The pointer in top-left-origin global coordinates (CGEventGetLocation of a new event).
    virtual Point cursorPosition() const = 0;
    // NSEvent.pressedMouseButtons: bit 0 the left button, bit 1 the right one, higher bits others.
    virtual uint32_t pressedMouseButtons() const = 0;
    // NSEvent.modifierFlags: the modifier keys held now.
    virtual uint64_t modifierFlags() const = 0;

    // CGWarpMouseCursorPosition (top-left-origin global); sends no event.
    virtual bool warpMouseCursorPosition(Point location) = 0;
    // CGAssociateMouseAndMouseCursorPosition.
    virtual bool associateMouseAndMouseCursorPosition(bool connected) = 0;

    // CGEventTapCreate at the head of the session's queue for the types in `mask`; null when
    // the system refuses (this program may not watch input). The tap starts enabled.
    virtual std::shared_ptr<EventTap> tapCreate(EventMask mask, EventTapCallback callback) = 0;

    // NSEvent addGlobalMonitorForEvents: sees the matching events aimed at other applications,
    // after the taps, and cannot change them. 0 when it could not be installed.
    virtual MonitorToken addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) = 0;
    // NSEvent addLocalMonitorForEvents: sees the matching events aimed at this program before
    // it handles them; answering none swallows the event.
    virtual MonitorToken addLocalMonitor(EventMask mask,
                                         std::function<std::optional<Event>(const Event&)> handler) = 0;
    virtual void removeMonitor(MonitorToken token) = 0;

    // CGEventPost: the event enters the stream at `location` (taps see it) and goes to the
    // application the system routes it to.
    virtual void post(EventTapLocation location, const Event& event) = 0;
    // CGEventPostToPid: the event goes straight to one application.
    virtual void postToPid(int32_t pid, const Event& event) = 0;
};

}  // namespace tamsel::platform
