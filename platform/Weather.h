#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"

namespace tamsel::platform {

struct Coordinate {
    double latitude = 0;   // degrees north
    double longitude = 0;  // degrees east
};

struct CurrentWeather {
    double celsius = 0;
    std::string symbolName;
    std::string condition;  // localized
};

struct DayWeather {
    Date date;
    double highCelsius = 0;
    double lowCelsius = 0;
};

struct HourWeather {
    Date date;
    double celsius = 0;
    std::string symbolName;
};

// The current conditions with the daily and hourly forecasts, in the service's order.
struct WeatherForecast {
    CurrentWeather current;
    std::vector<DayWeather> daily;
    std::vector<HourWeather> hourly;
};

// Why a request gave nothing: `kind` names the error's type for the log ("timedOut",
// "badStatus", "badAnswer"); `detail` says more.
struct WeatherError {
    std::string kind;
    std::string detail;
};

struct WeatherAnswer {
    std::optional<WeatherForecast> forecast;
    WeatherError error;  // when there is no forecast
};

// The service's credit: marks for a light and a dark appearance and its legal page (addresses).
struct WeatherAttribution {
    std::optional<std::string> markLight;
    std::optional<std::string> markDark;
    std::optional<std::string> legalPage;
};

// A weather service. Called on the main thread; each completion runs once, on a later turn of
// the main run loop.
class Weather {
public:
    virtual ~Weather() = default;
    // The current, daily and hourly weather at `where`, in one request.
    virtual void weather(Coordinate where, std::function<void(WeatherAnswer)> completion) = 0;
    // The attribution, or none when it cannot be had.
    virtual void attribution(std::function<void(std::optional<WeatherAttribution>)> completion) = 0;
};

}  // namespace tamsel::platform
