/*
 * Writes Celsius readings as whole degrees in the chosen unit, and decides whether the weather is
 * shown and whether a report is too old to keep.
 */
#include "core/WeatherFormat.h"

#include <cmath>
#include <cstdint>

namespace tamsel::WeatherFormat {

namespace {

std::string wholeDegrees(double celsius, TemperatureUnit unit) {
    // Converts before rounding, so only one rounding takes place: 21.4 °C is 70.52 °F and shows as
    // 71, where rounding first would give 70.
    const double value = unit == TemperatureUnit::celsius ? celsius : celsius * 9 / 5 + 32;
    const double rounded = std::round(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit an int64.
    if (!std::isfinite(rounded) || rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0)
        return "--";
    // Converting through an integer also turns -0 into 0.
    return std::to_string(static_cast<int64_t>(rounded));
}

}  // namespace

std::string temperature(double celsius, TemperatureUnit unit) {
    return wholeDegrees(celsius, unit) + (unit == TemperatureUnit::celsius ? "°C" : "°F");
}

std::string shortTemperature(double celsius, TemperatureUnit unit) { return wholeDegrees(celsius, unit) + "°"; }

bool showsWeather(const TaskbarSettings& settings) {
    return settings.weatherEnabled && settings.theme == TaskbarTheme::windows11 &&
           settings.alignment == TaskbarAlignment::center &&
           (settings.weatherUsesCurrentLocation || settings.weatherPlace.has_value());
}

bool isStale(std::optional<Date> reportDate, Date now, double maxAge) {
    if (!reportDate) return true;
    // The limit is inclusive: a report exactly maxAge seconds old is stale.
    if (now.timeIntervalSince(*reportDate) >= maxAge) return true;
    // Without this test, a report dated ahead of the clock would have a negative age and pass as
    // fresh.
    return *reportDate > now;
}

}  // namespace tamsel::WeatherFormat
