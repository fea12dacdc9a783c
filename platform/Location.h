#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "platform/Weather.h"

namespace tamsel::platform {

// A position the location service found, with the moment it was taken.
struct LocationFix {
    Coordinate coordinate;
    Date timestamp;
};

// One answer to a request for a fix: the fixes the service passes (the newest last), or an
// error.
struct LocationAnswer {
    std::vector<LocationFix> fixes;
    std::optional<std::string> error;
};

// A place found for a text.
struct Placemark {
    std::optional<std::string> locality;
    std::optional<std::string> name;
    std::optional<Coordinate> location;
};

struct GeocodeAnswer {
    std::vector<Placemark> placemarks;
    std::optional<std::string> error;
};

// The location service and its forward geocoder, at kilometre accuracy. Main thread; answers
// run on a later turn of the main run loop.
class Location {
public:
    virtual ~Location() = default;
    // The last fix the system holds.
    virtual std::optional<LocationFix> lastFix() = 0;
    // Asks the user once for permission while the program is in use.
    virtual void requestWhenInUseAuthorization() = 0;
    // One fix. The service may answer once, twice, late, never, or with an error; every answer
    // goes to `handler`.
    virtual void requestLocation(std::function<void(LocationAnswer)> handler) = 0;
    // The places a text names, best first.
    virtual void geocode(const std::string& text, std::function<void(GeocodeAnswer)> completion) = 0;
};

}  // namespace tamsel::platform
