#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace tamsel::platform {

// Carbon status codes the hot-key calls answer.
namespace HotKeyStatus {
inline constexpr int32_t noErr = 0;
inline constexpr int32_t eventParameterNotFound = -9870;
inline constexpr int32_t eventNotHandled = -9874;
// The combination is held by another application or the system.
inline constexpr int32_t hotKeyExists = -9878;
}  // namespace HotKeyStatus

// Carbon modifier masks of a hot key.
namespace HotKeyModifier {
inline constexpr uint32_t command = 0x0100;
inline constexpr uint32_t shift = 0x0200;
inline constexpr uint32_t option = 0x0800;
inline constexpr uint32_t control = 0x1000;
}  // namespace HotKeyModifier

// EventHotKeyID: a four-character signature and a number.
struct HotKeyID {
    uint32_t signature = 0;
    uint32_t id = 0;
    friend bool operator==(const HotKeyID&, const HotKeyID&) = default;
};

constexpr uint32_t fourCharCode(const char (&code)[5]) {
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) |
           (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
}

// A hot-key-pressed event as the handler sees it: its direct-object parameter ("----" of
// type "hkid"), none when the parameter cannot be read.
struct HotKeyEvent {
    std::optional<HotKeyID> hotKeyID;
};

using EventHandlerRef = uint64_t;  // 0 is never an installed handler
using EventHotKeyRef = uint64_t;   // 0 is never a registered hot key

// The handler answers a Carbon status; it gets no event when the system has none to give.
using HotKeyHandler = std::function<int32_t(const HotKeyEvent* event)>;

struct HotKeyRegistration {
    int32_t status = HotKeyStatus::noErr;
    std::optional<EventHotKeyRef> ref;
};

// Global hot keys through Carbon's application event target. Presses of registered
// combinations go to the installed handler instead of the front application. Main thread.
class HotKeys {
public:
    virtual ~HotKeys() = default;
    // InstallEventHandler on GetApplicationEventTarget for keyboard hot-key-pressed events.
    virtual std::optional<EventHandlerRef> installHandler(HotKeyHandler handler) = 0;
    // RemoveEventHandler.
    virtual void removeHandler(EventHandlerRef handler) = 0;
    // RegisterEventHotKey with a virtual key code and Carbon modifiers; no options.
    virtual HotKeyRegistration registerHotKey(uint32_t keyCode, uint32_t modifiers, HotKeyID id) = 0;
    // UnregisterEventHotKey.
    virtual int32_t unregisterHotKey(EventHotKeyRef ref) = 0;
};

}  // namespace tamsel::platform
