/*
 * Converts a weather place to and from a JSON object under the same three keys, so what toJson
 * writes fromJson can read.
 */
#include "core/WeatherPlace.h"

#include "core/Json.h"

namespace tamsel {

OrderedJson WeatherPlace::toJson() const {
    OrderedJson object = OrderedJson::object();
    object["name"] = name;
    object["latitude"] = latitude;
    object["longitude"] = longitude;
    return object;
}

template <class J>
std::optional<WeatherPlace> WeatherPlace::fromJson(const J& value) {
    const J* name = JsonRead::member(value, "name");
    const J* latitude = JsonRead::member(value, "latitude");
    const J* longitude = JsonRead::member(value, "longitude");
    // All three pointers must be checked before they are dereferenced below.
    if (!name || !latitude || !longitude) return std::nullopt;
    auto text = JsonRead::text(*name);
    const auto lat = JsonRead::number(*latitude);
    const auto lon = JsonRead::number(*longitude);
    if (!text || !lat || !lon) return std::nullopt;
    return WeatherPlace{std::move(*text), *lat, *lon};
}

// The template's body is visible only here, so each JSON type that callers use needs an
// instantiation here, matched by the header's extern declaration.
template std::optional<WeatherPlace> WeatherPlace::fromJson(const Json&);
template std::optional<WeatherPlace> WeatherPlace::fromJson(const OrderedJson&);

}  // namespace tamsel
