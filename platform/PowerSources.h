#pragma once

#include <functional>
#include <optional>

#include "platform/PropertyValue.h"

namespace tamsel::platform {

// The power sources as the system describes them: an information blob, its list of sources and
// one loosely typed description dictionary per source, with the system's key names. Main thread.
class PowerSources {
public:
    virtual ~PowerSources() = default;
    // The information blob; none when the system has none.
    virtual std::optional<PropertyValue> copyInfo() = 0;
    // Its sources; should be an array, but is whatever the system gives.
    virtual std::optional<PropertyValue> copyList(const PropertyValue& info) = 0;
    virtual std::optional<PropertyValue> description(const PropertyValue& info, const PropertyValue& source) = 0;
    // The type of the source providing power now ("AC Power", "Battery Power").
    virtual std::optional<std::string> providingSourceType(const PropertyValue& info) = 0;
    // A change source on the main run loop: `callback` runs on a later turn after a change.
    // False when the source cannot be made. Stays for the life of the program.
    virtual bool addChangeSource(std::function<void()> callback) = 0;
};

namespace PowerSourceKey {
inline constexpr const char* type = "Type";
inline constexpr const char* currentCapacity = "Current Capacity";
inline constexpr const char* maxCapacity = "Max Capacity";
inline constexpr const char* isCharging = "Is Charging";
inline constexpr const char* powerSourceState = "Power Source State";
inline constexpr const char* internalBattery = "InternalBattery";
inline constexpr const char* acPower = "AC Power";
inline constexpr const char* batteryPower = "Battery Power";
}  // namespace PowerSourceKey

}  // namespace tamsel::platform
