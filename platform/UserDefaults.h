#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/PropertyValue.h"

namespace tamsel::platform {

// A typed read of one defaults key: `value` is set when a value of the asked type is stored;
// `present` tells whether anything is stored at all, so a value of another type is told apart
// from an absent one.
template <class T>
struct Stored {
    std::optional<T> value;
    bool present = false;

    bool isWrongType() const { return present && !value; }
};

// One preference domain (the program's own, the global domain, "com.apple.dock"). Main thread.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    virtual std::optional<PropertyValue> object(std::string_view key) const = 0;
    virtual void set(std::string_view key, PropertyValue value) = 0;
    virtual void remove(std::string_view key) = 0;
    // Writes pending changes to the store; false when that failed.
    virtual bool synchronize() = 0;

    // Typed reads, with the scalar rule of PropertyValue (an integer may be read as a double
    // and a whole double as an integer; a flag is only a bool).
    Stored<bool> boolValue(std::string_view key) const { return read(key, &PropertyValue::asBool); }
    Stored<int64_t> integer(std::string_view key) const { return read(key, &PropertyValue::asInteger); }
    Stored<double> doubleValue(std::string_view key) const { return read(key, &PropertyValue::asDouble); }
    Stored<std::string> string(std::string_view key) const { return read(key, &PropertyValue::asString); }
    Stored<PropertyValue::Data> data(std::string_view key) const { return read(key, &PropertyValue::asData); }
    Stored<Date> date(std::string_view key) const { return read(key, &PropertyValue::asDate); }
    Stored<PropertyValue::Array> array(std::string_view key) const {
        return readContainer<PropertyValue::Array>(key);
    }
    Stored<PropertyValue::Dictionary> dictionary(std::string_view key) const {
        return readContainer<PropertyValue::Dictionary>(key);
    }

private:
    template <class T>
    Stored<T> read(std::string_view key, std::optional<T> (PropertyValue::*as)() const) const {
        const auto stored = object(key);
        if (!stored) return {};
        return {((*stored).*as)(), true};
    }
    template <class T>
    Stored<T> readContainer(std::string_view key) const {
        const auto stored = object(key);
        if (!stored) return {};
        if (const auto* v = stored->get<T>()) return {*v, true};
        return {std::nullopt, true};
    }
};

// The domains the program reads and writes.
namespace DefaultsDomain {
// The global domain: any application, current user, any host ("_HIHideMenuBar").
inline constexpr const char* global = "NSGlobalDomain";
inline constexpr const char* dock = "com.apple.dock";
}  // namespace DefaultsDomain

class UserDefaultsSystem {
public:
    virtual ~UserDefaultsSystem() = default;
    // The program's own domain (its bundle identifier), which also holds "AppleLanguages".
    virtual UserDefaults& standard() = 0;
    // Another domain by name; the same object for the same name.
    virtual UserDefaults& domain(std::string_view name) = 0;
};

}  // namespace tamsel::platform
