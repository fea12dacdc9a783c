#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Location.h"
#include "platform/RunLoop.h"

namespace tamsel::sim {

// The location service and the geocoder. A request for a fix is answered as `answer` says,
// `delay` seconds later: with `fix` (dated then) once or twice, with an error, or never.
// Geocoding answers `geocodeDelay` seconds later (on the next turn with none) from `places` by
// the exact text, else with no placemark; `geocodeError` fails it. Both are read when asked, so
// searches can overtake each other. Counts what it was asked. Main thread.
class SimLocation final : public platform::Location {
public:
    enum class Answer { once, twice, error, never };

    SimLocation(platform::Clock& clock, platform::RunLoop& loop) : clock_(clock), loop_(loop) {}

    std::optional<platform::LocationFix> lastFix() override { return last; }
    void requestWhenInUseAuthorization() override { ++authorizationRequests; }
    void requestLocation(std::function<void(platform::LocationAnswer)> handler) override {
        ++locationRequests;
        if (answer == Answer::never) return;
        const int times = answer == Answer::twice ? 2 : 1;
        for (int i = 0; i < times; ++i)
            loop_.postAfter(delay, [this, handler, a = answer, f = fix] {
                platform::LocationAnswer result;
                if (a == Answer::error || !f) {
                    result.error = "location unknown";
                } else {
                    result.fixes.push_back({*f, clock_.now()});
                    last = result.fixes.back();
                }
                handler(std::move(result));
            });
    }
    void geocode(const std::string& text, std::function<void(platform::GeocodeAnswer)> completion) override {
        geocoded.push_back(text);
        platform::GeocodeAnswer result;
        if (geocodeError) result.error = *geocodeError;
        else if (auto it = places.find(text); it != places.end()) result.placemarks = it->second;
        auto answer = [completion = std::move(completion), result = std::move(result)] { completion(result); };
        if (geocodeDelay > 0) loop_.postAfter(geocodeDelay, std::move(answer));
        else loop_.post(std::move(answer));
    }

    std::optional<platform::LocationFix> last;
    std::optional<platform::Coordinate> fix;
    Answer answer = Answer::never;
    double delay = 0.5;
    std::map<std::string, std::vector<platform::Placemark>> places;
    std::optional<std::string> geocodeError;
    double geocodeDelay = 0;

    int authorizationRequests = 0;
    int locationRequests = 0;
    std::vector<std::string> geocoded;

private:
    platform::Clock& clock_;
    platform::RunLoop& loop_;
};

}  // namespace tamsel::sim
