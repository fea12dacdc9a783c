#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel::platform {

// A four-character code (OSType, FourCharCode) as the system packs it: the first character in
// the highest byte.
using FourCharCode = uint32_t;
constexpr FourCharCode fourCharCode(std::string_view code) {
    FourCharCode value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | (i < code.size() ? static_cast<unsigned char>(code[i]) : 0x20);
    return value;
}

// The core event class ("aevt").
inline constexpr FourCharCode coreEventClass = fourCharCode("aevt");

// What the system answers a send with (OSStatus); 0 is success.
using OSStatus = int32_t;
namespace AppleEventError {
inline constexpr OSStatus noErr = 0;
// The user did not allow this program to send events to the target (errAEEventNotPermitted).
inline constexpr OSStatus notPermitted = -1743;
// No running process has the target's bundle identifier (procNotFound).
inline constexpr OSStatus processNotFound = -600;
}  // namespace AppleEventError

// Apple events (AECreateDesc with typeApplicationBundleID, AECreateAppleEvent with an
// automatically generated return id and no transaction, AESendMessage without a reply). Main
// thread.
class AppleEvents {
public:
    virtual ~AppleEvents() = default;
    // Sends an event of `eventClass` and `eventID` to the application with `bundleIdentifier`,
    // waiting for no reply, with a time-out in seconds.
    virtual OSStatus send(FourCharCode eventClass, FourCharCode eventID, const std::string& bundleIdentifier,
                          double timeout) = 0;
};

}  // namespace tamsel::platform
