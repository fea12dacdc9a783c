#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/Weather.h"

namespace tamsel::sim {

// The weather service. Answers after `delay` seconds with the scripted forecast (hours and days
// dated from the moment it answers), or with the scripted error, or never (`silent`).
// Counts requests. Main thread.
class SimWeather final : public platform::Weather {
public:
    // An hour or a day of the script, `offset` seconds after the answer.
    struct Hour {
        double offset = 0;
        double celsius = 0;
        std::string symbolName;
    };
    struct Day {
        double offset = 0;
        double highCelsius = 0;
        double lowCelsius = 0;
    };
    struct Script {
        platform::CurrentWeather current;
        std::vector<Day> daily;
        std::vector<Hour> hourly;
        std::optional<platform::WeatherError> error;
        double delay = 0;
        bool silent = false;
        std::optional<platform::WeatherAttribution> attribution;  // none: the request fails
    };

    SimWeather(platform::Clock& clock, platform::RunLoop& loop) : clock_(clock), loop_(loop) {}

    void weather(platform::Coordinate where, std::function<void(platform::WeatherAnswer)> completion) override {
        ++requests;
        asked.push_back(where);
        if (script.silent) return;
        const Script now = script;
        loop_.postAfter(now.delay, [this, now, completion = std::move(completion)] {
            platform::WeatherAnswer answer;
            if (now.error) {
                answer.error = *now.error;
            } else {
                const Date at = clock_.now();
                platform::WeatherForecast forecast{now.current, {}, {}};
                for (const auto& d : now.daily)
                    forecast.daily.push_back({at.addingTimeInterval(d.offset), d.highCelsius, d.lowCelsius});
                for (const auto& h : now.hourly)
                    forecast.hourly.push_back({at.addingTimeInterval(h.offset), h.celsius, h.symbolName});
                answer.forecast = std::move(forecast);
            }
            completion(std::move(answer));
        });
    }
    void attribution(std::function<void(std::optional<platform::WeatherAttribution>)> completion) override {
        ++attributionRequests;
        loop_.post([a = script.attribution, completion = std::move(completion)] { completion(a); });
    }

    // The service's attribution mark as a PNG picture for a light or a dark appearance: what
    // the simulated Mac's web answers at the attribution's mark addresses.
    static std::string markPicture(bool dark);

    Script script;
    int requests = 0;
    int attributionRequests = 0;
    std::vector<platform::Coordinate> asked;

private:
    platform::Clock& clock_;
    platform::RunLoop& loop_;
};

}  // namespace tamsel::sim
