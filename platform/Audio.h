#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/HotKeys.h"  // fourCharCode

namespace tamsel::platform {

using AudioObjectID = uint32_t;

struct AudioPropertyAddress {
    uint32_t selector = 0;
    uint32_t scope = 0;
    uint32_t element = 0;
    bool operator==(const AudioPropertyAddress&) const = default;
};

namespace AudioProperty {
inline constexpr AudioObjectID systemObject = 1;
inline constexpr uint32_t scopeGlobal = fourCharCode("glob");
inline constexpr uint32_t scopeOutput = fourCharCode("outp");
inline constexpr uint32_t elementMain = 0;
inline constexpr AudioPropertyAddress defaultOutputDevice{fourCharCode("dOut"), scopeGlobal, elementMain};
inline constexpr AudioPropertyAddress volume{fourCharCode("vmvc"), scopeOutput, elementMain};
inline constexpr AudioPropertyAddress mute{fourCharCode("mute"), scopeOutput, elementMain};
}  // namespace AudioProperty

// Audio objects and their properties (the system object, devices). Main thread. Reads give
// none when the object or property is missing; writes return an OSStatus (0 when done).
class Audio {
public:
    virtual ~Audio() = default;
    virtual bool hasProperty(AudioObjectID object, const AudioPropertyAddress& address) = 0;
    virtual bool isPropertySettable(AudioObjectID object, const AudioPropertyAddress& address) = 0;
    // A 32-bit integer property (a device id, the mute flag).
    virtual std::optional<uint32_t> readUInt32(AudioObjectID object, const AudioPropertyAddress& address) = 0;
    virtual std::optional<float> readFloat32(AudioObjectID object, const AudioPropertyAddress& address) = 0;
    virtual int32_t writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, uint32_t value) = 0;
    virtual int32_t writeFloat32(AudioObjectID object, const AudioPropertyAddress& address, float value) = 0;
    // A listener block called on the main queue, on a later turn, after the property changed.
    // Stays for the life of the object.
    virtual int32_t addListener(AudioObjectID object, const AudioPropertyAddress& address,
                                std::function<void()> listener) = 0;
};

// Statuses the simulation returns.
namespace AudioStatus {
inline constexpr int32_t ok = 0;
inline constexpr int32_t badObject = 0x214F626A;    // '!Obj'
inline constexpr int32_t unknownProperty = 0x77686F3F;  // 'who?'
inline constexpr int32_t notWritable = 0x6E777274;  // 'nwrt'
}  // namespace AudioStatus

}  // namespace tamsel::platform
