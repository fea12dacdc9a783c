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
        if (!std::isfinite(*d) || std::trunc(*d) != *d || *d < -9.2e18 || *d > 9.2e18)
            return std::nullopt;
        return static_cast<int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> PropertyValue::asDouble() const {
    if (const auto* d = get<double>()) return *d;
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

std::optional<Date> PropertyValue::asDate() const {
    if (const auto* d = get<Date>()) return *d;
    return std::nullopt;
}

}  // namespace tamsel::platform
