/*
 * Typed reads copy the held alternative out of the variant, or give none when it does not fit;
 * equality compares type first, then content.
 */
#include "platform/PropertyValue.h"

#include <cmath>

namespace tamsel::platform {

std::optional<bool> PropertyValue::asBool() const {
    if (const auto* b = get<bool>()) return *b;
    return std::nullopt;
}

std::optional<int64_t> PropertyValue::asInteger() const {
    if (const auto* i = get<int64_t>()) return *i;
    if (const auto* d = get<double>()) {
        // The bounds sit just inside the int64_t limits (about 9.22e18), as casting a double
        // beyond them is undefined. 3.0 gives 3; 3.5 and NaN give none.
        if (!std::isfinite(*d) || std::trunc(*d) != *d || *d < -9.2e18 || *d > 9.2e18)
            return std::nullopt;
        return static_cast<int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> PropertyValue::asDouble() const {
    if (const auto* d = get<double>()) return *d;
    // Integers beyond 2^53 may round.
    if (const auto* i = get<int64_t>()) return static_cast<double>(*i);
    return std::nullopt;
}

std::optional<std::string> PropertyValue::asString() const {
    if (const auto* s = get<std::string>()) return *s;
    return std::nullopt;
}

std::optional<PropertyValue::Data> PropertyValue::asData() const {
    if (const auto* d = get<Data>()) return *d;
    return std::nullopt;
}

bool operator==(const PropertyValue& a, const PropertyValue& b) {
    // Integer 1 and double 1.0 differ here, though asInteger reads both as 1.
    if (a.storage_.index() != b.storage_.index()) return false;
    if (const auto* array = a.get<PropertyValue::Array>()) {
        const auto* other = b.get<PropertyValue::Array>();
        // Copies share one pointer and match without a walk; other arrays compare element by
        // element through this operator.
        return array == other || *array == *other;
    }
    if (const auto* dictionary = a.get<PropertyValue::Dictionary>()) {
        const auto* other = b.get<PropertyValue::Dictionary>();
        return dictionary == other || *dictionary == *other;
    }
    // Arrays and dictionaries must return earlier, as the variant would compare their shared
    // pointers by address.
    return a.storage_ == b.storage_;
}

std::optional<Date> PropertyValue::asDate() const {
    if (const auto* d = get<Date>()) return *d;
    return std::nullopt;
}

}  // namespace tamsel::platform
