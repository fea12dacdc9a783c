#pragma once

#include <span>
#include <string_view>

#include "core/EnumText.h"

namespace tamsel {

// The unit temperatures are shown in; they are always kept in degrees Celsius.
enum class TemperatureUnit { celsius, fahrenheit };

std::string_view toString(TemperatureUnit value);
template <> std::span<const TemperatureUnit> allCases<TemperatureUnit>();

}  // namespace tamsel
