#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/Date.h"

namespace tamsel::platform {

// A property-list value, as user defaults, bundle information dictionaries and notification
// user-info hold them: bool, integer, double, string, data, date, array or dictionary.
// A value never changes once made, so arrays and dictionaries are shared between copies:
// copying a long window list copies pointers, not every entry.
class PropertyValue {
public:
    using Data = std::vector<uint8_t>;
    using Array = std::vector<PropertyValue>;
    using Dictionary = std::map<std::string, PropertyValue>;
    using Storage = std::variant<bool, int64_t, double, std::string, Data, Date, std::shared_ptr<const Array>,
                                 std::shared_ptr<const Dictionary>>;

    PropertyValue() : storage_(false) {}
    PropertyValue(bool v) : storage_(v) {}
    PropertyValue(int v) : storage_(static_cast<int64_t>(v)) {}
    PropertyValue(int64_t v) : storage_(v) {}
    PropertyValue(double v) : storage_(v) {}
    PropertyValue(std::string v) : storage_(std::move(v)) {}
    PropertyValue(const char* v) : storage_(std::string(v)) {}
    PropertyValue(Data v) : storage_(std::move(v)) {}
    PropertyValue(Date v) : storage_(v) {}
    PropertyValue(Array v) : storage_(std::make_shared<const Array>(std::move(v))) {}
    PropertyValue(Dictionary v) : storage_(std::make_shared<const Dictionary>(std::move(v))) {}

    const Storage& storage() const { return storage_; }

    template <class T>
    bool is() const { return get<T>() != nullptr; }
    template <class T>
    const T* get() const {
        if constexpr (std::is_same_v<T, Array> || std::is_same_v<T, Dictionary>) {
            const auto* shared = std::get_if<std::shared_ptr<const T>>(&storage_);
            return shared ? shared->get() : nullptr;
        } else {
            return std::get_if<T>(&storage_);
        }
    }

    // Typed reads with the tolerant scalar rule of the JSON kit: a flag is only a bool; an
    // integer is an integer or a double with a whole value in range; a double is any number.
    std::optional<bool> asBool() const;
    std::optional<int64_t> asInteger() const;
    std::optional<double> asDouble() const;
    std::optional<std::string> asString() const;
    std::optional<Data> asData() const;
    std::optional<Date> asDate() const;
    const Array* asArray() const { return get<Array>(); }
    const Dictionary* asDictionary() const { return get<Dictionary>(); }

    // By content, as a copy shares its array or dictionary with the original.
    friend bool operator==(const PropertyValue& a, const PropertyValue& b);

private:
    Storage storage_;
};

}  // namespace tamsel::platform
