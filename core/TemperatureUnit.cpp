/*
 * Gives each temperature unit its text and supplies the list of both units to code that walks the
 * cases.
 */
#include "core/TemperatureUnit.h"

namespace tamsel {

namespace {
constexpr TemperatureUnit cases[] = {TemperatureUnit::celsius, TemperatureUnit::fahrenheit};
}

std::string_view toString(TemperatureUnit value) {
    return value == TemperatureUnit::celsius ? "celsius" : "fahrenheit";
}

template <> std::span<const TemperatureUnit> allCases<TemperatureUnit>() { return cases; }

}  // namespace tamsel
