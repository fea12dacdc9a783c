#pragma once

#include <string>

namespace tamsel::test {

// An Open-Meteo forecast answer: 21.4 °C partly cloudy by day at 1765713600 (2025-12-14
// 12:00 UTC), three hours from then on of which the second is missing, and two days.
inline std::string openMeteoForecast(double firstHour = 1765713600) {
    const auto t = [&](int hours) { return std::to_string(static_cast<long long>(firstHour) + hours * 3600); };
    return R"({"latitude": 52.52, "longitude": 13.419998, "utc_offset_seconds": 0, "timezone": "GMT",
      "current": {"time": )" + t(0) + R"(, "interval": 900, "temperature_2m": 21.4, "weather_code": 2, "is_day": 1},
      "hourly": {"time": [)" + t(0) + ", " + t(1) + ", " + t(2) + ", " + t(3) + R"(],
                 "temperature_2m": [21.4, null, 22.5, 19.0], "weather_code": [2, null, 61, 0],
                 "is_day": [1, 1, 1, 0]},
      "daily": {"time": [1765670400, 1765756800],
                "temperature_2m_max": [25.0, 23.1], "temperature_2m_min": [14.6, 13.0]}})";
}

inline std::string openMeteoPlace(const std::string& name, double latitude, double longitude) {
    return R"({"results": [{"id": 1, "name": ")" + name + R"(", "latitude": )" + std::to_string(latitude) +
           R"(, "longitude": )" + std::to_string(longitude) + R"(, "country_code": "KR"}], "generationtime_ms": 0.7})";
}

}  // namespace tamsel::test
