#pragma once

#include <string>

#include "platform/Http.h"
#include "platform/Location.h"
#include "platform/RunLoop.h"
#include "platform/Weather.h"

namespace tamsel::host {

// A weather code (WMO) as a localized condition text and a symbol name.
struct OpenMeteoCondition {
    std::string condition;
    std::string symbolName;
};
OpenMeteoCondition openMeteoCondition(int code, bool isDay);

// The weather from the Open-Meteo forecast interface at `base` ("https://api.open-meteo.com")
// over `http`. An answer that is not status 200, or lacks a field, or holds a temperature that
// is not a finite number, or is larger than the request allows, is a failed request.
class OpenMeteoWeather final : public platform::Weather {
public:
    OpenMeteoWeather(platform::Http& http, platform::RunLoop& mainLoop, std::string base);

    void weather(platform::Coordinate where, std::function<void(platform::WeatherAnswer)> completion) override;
    // Open-Meteo has no marks; its legal page is its home page.
    void attribution(std::function<void(std::optional<platform::WeatherAttribution>)> completion) override;

    static constexpr double timeout = 20;
    static constexpr size_t maxBodyBytes = 1u << 20;

private:
    platform::Http& http_;
    platform::RunLoop& main_;
    std::string base_;
};

// Forward geocoding through the Open-Meteo geocoding interface at `base`
// ("https://geocoding-api.open-meteo.com"). This machine has no location service: there is no
// fix, and a request answers with an error.
class OpenMeteoLocation final : public platform::Location {
public:
    OpenMeteoLocation(platform::Http& http, platform::RunLoop& mainLoop, std::string base);

    std::optional<platform::LocationFix> lastFix() override { return std::nullopt; }
    void requestWhenInUseAuthorization() override {}
    void requestLocation(std::function<void(platform::LocationAnswer)> handler) override;
    void geocode(const std::string& text, std::function<void(platform::GeocodeAnswer)> completion) override;

private:
    platform::Http& http_;
    platform::RunLoop& main_;
    std::string base_;
};

}  // namespace tamsel::host
