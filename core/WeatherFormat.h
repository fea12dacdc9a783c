#pragma once

#include <optional>
#include <string>

#include "core/Date.h"
#include "core/TaskbarSettings.h"
#include "core/TemperatureUnit.h"

namespace tamsel {

// Temperature texts, whether the taskbar shows the weather, and when a report is stale.
// Temperatures come in degrees Celsius.
namespace WeatherFormat {

// Seconds from which a weather report counts as stale.
inline constexpr double staleAfter = 1800;

// "21°C" or "71°F". A temperature that is not finite, or too large to write as a whole
// number, shows as "--" with the unit.
std::string temperature(double celsius, TemperatureUnit unit);
// "21°" in both units.
std::string shortTemperature(double celsius, TemperatureUnit unit);

// The weather button needs the modern theme, centred buttons and a place to report on.
bool showsWeather(const TaskbarSettings& settings);

// No report, one at least `maxAge` seconds old, or one dated in the future: fetch again.
bool isStale(std::optional<Date> reportDate, Date now, double maxAge);

}  // namespace WeatherFormat

}  // namespace tamsel
