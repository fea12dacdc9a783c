#pragma once

#include <optional>
#include <string>

#include "core/JsonFwd.h"

namespace tamsel {

// The place chosen for the taskbar weather.
struct WeatherPlace {
    std::string name;
    double latitude = 0;   // degrees north
    double longitude = 0;  // degrees east

    friend bool operator==(const WeatherPlace&, const WeatherPlace&) = default;

    OrderedJson toJson() const;
    // All three keys are required with their types; other keys are ignored.
    template <class J>
    static std::optional<WeatherPlace> fromJson(const J& value);
};

extern template std::optional<WeatherPlace> WeatherPlace::fromJson(const Json&);
extern template std::optional<WeatherPlace> WeatherPlace::fromJson(const OrderedJson&);

}  // namespace tamsel
