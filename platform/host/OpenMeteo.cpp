/*
 * Asks the Open-Meteo service for forecasts and place coordinates over HTTP and turns its JSON
 * into the platform's answer types. Both kinds of answer first pass transportError, which sorts
 * out failed transfers and statuses other than 200. After that a forecast is strict, and one
 * malformed cell refuses it whole, while geocode keeps what it can read of each result. The
 * attribution and the location request need no network: their fixed answers are posted to the main
 * loop.
 */
#include "platform/host/OpenMeteo.h"

#include <charconv>
#include <cmath>

#include <QUrl>

#include "core/Json.h"
#include "core/Localization.h"

namespace tamsel::host {

using platform::WeatherAnswer;
using platform::WeatherError;

namespace {

// Fixed notation with four decimals, so 52.520008 becomes 52.5200. to_chars ignores the locale,
// which keeps the decimal point a point in the URL. It writes no closing zero, so the string is
// built from both ends; a coordinate such as -180.0000 takes nine characters of the buffer.
std::string coordinateText(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
    return std::string(buffer, end);
}

// The failure of an answer that is not a 200 with a JSON body, or none.
std::optional<WeatherError> transportError(const platform::HttpResult& result) {
    if (!result.isHttp()) return WeatherError{platform::failureName(result.failure), result.message};
    if (result.status != 200) {
        // The service's own reason is added where the body has one: status 400 with the reason
        // "Bad value" reads "status 400: Bad value". A body that does not parse leaves just the
        // status.
        std::string detail = "status " + std::to_string(result.status);
        if (auto json = JsonText::parse(result.body).value)
            if (const Json* reason = JsonRead::member(*json, "reason"))
                if (auto text = JsonRead::text(*reason)) detail += ": " + *text;
        return WeatherError{"badStatus", detail};
    }
    // A 200 passes with its body unread; the callers parse it and report a bad one themselves.
    return std::nullopt;
}

// A member that must be a finite number.
std::optional<double> finiteMember(const Json& object, std::string_view key) {
    const Json* value = JsonRead::member(object, key);
    return value ? JsonRead::number(*value) : std::nullopt;
}

// A missing member and one that JsonRead::integer refuses both give none, so callers need a single
// test.
std::optional<int64_t> integerMember(const Json& object, std::string_view key) {
    const Json* value = JsonRead::member(object, key);
    return value ? JsonRead::integer(*value) : std::nullopt;
}

// The arrays of a block by name; none unless each is an array and all have one length.
std::optional<std::vector<const Json*>> columns(const Json& block, std::initializer_list<std::string_view> names) {
    // These point into the parsed document, which must outlive the result.
    std::vector<const Json*> result;
    for (auto name : names) {
        const Json* column = JsonRead::member(block, name);
        if (!column || !column->is_array()) return std::nullopt;
        // Each column is measured against the first: 48 times with 47 temperatures give none. That
        // lets readForecast use one index for all the columns.
        if (!result.empty() && column->size() != result.front()->size()) return std::nullopt;
        result.push_back(column);
    }
    return result;
}

// A cell that must be a finite number or null (a missing value: none with `present` true).
bool cell(const Json& value, std::optional<double>& out) {
    // A null leaves `out` untouched, so the caller must pass an empty one; readForecast declares
    // new ones for each row.
    if (value.is_null()) return true;
    out = JsonRead::number(value);
    return out.has_value();
}

// Stops at the first problem. The comma in the returns stores the text in `problem` and then
// yields nullopt, so `problem` is set whenever no forecast comes back.
std::optional<platform::WeatherForecast> readForecast(const Json& root, std::string& problem) {
    platform::WeatherForecast forecast;
    const Json* current = JsonRead::member(root, "current");
    if (!current || !current->is_object()) return problem = "no current weather", std::nullopt;
    const auto celsius = finiteMember(*current, "temperature_2m");
    const auto code = integerMember(*current, "weather_code");
    const auto isDay = integerMember(*current, "is_day");
    // The current weather has to be complete, unlike the hours and days below, where a row with a
    // gap is skipped.
    if (!celsius || !code || !isDay) return problem = "current weather incomplete", std::nullopt;
    const auto now = openMeteoCondition(int(*code), *isDay != 0);
    forecast.current = {*celsius, now.symbolName, now.condition};

    const Json* hourly = JsonRead::member(root, "hourly");
    const auto hours = hourly ? columns(*hourly, {"time", "temperature_2m", "weather_code", "is_day"}) : std::nullopt;
    if (!hours) return problem = "hourly forecast incomplete", std::nullopt;
    // The column numbers follow the names given above: 0 is the time, 1 the temperature, 2 the
    // code, 3 the day flag. Empty arrays pass and give no hours.
    for (size_t i = 0; i < (*hours)[0]->size(); ++i) {
        std::optional<double> time, temperature, hourCode, day;
        if (!cell((*(*hours)[0])[i], time) || !cell((*(*hours)[1])[i], temperature) ||
            !cell((*(*hours)[2])[i], hourCode) || !cell((*(*hours)[3])[i], day))
            return problem = "hourly forecast malformed", std::nullopt;
        // A missing hour is left out, never read as 0.
        if (!time || !temperature || !hourCode) continue;
        // A missing day flag does not drop the hour: it counts as day, so code 0 then gets the sun
        // and not the moon.
        const auto condition = openMeteoCondition(int(*hourCode), !day || *day != 0);
        forecast.hourly.push_back({Date::fromUnix(*time), *temperature, condition.symbolName});
    }

    const Json* daily = JsonRead::member(root, "daily");
    const auto days = daily ? columns(*daily, {"time", "temperature_2m_max", "temperature_2m_min"}) : std::nullopt;
    if (!days) return problem = "daily forecast incomplete", std::nullopt;
    for (size_t i = 0; i < (*days)[0]->size(); ++i) {
        std::optional<double> time, high, low;
        if (!cell((*(*days)[0])[i], time) || !cell((*(*days)[1])[i], high) || !cell((*(*days)[2])[i], low))
            return problem = "daily forecast malformed", std::nullopt;
        // As with the hours, a day that lacks its time, high or low is left out and the others
        // stay.
        if (!time || !high || !low) continue;
        forecast.daily.push_back({Date::fromUnix(*time), *high, *low});
    }
    return forecast;
}

}  // namespace

// The English text is the key passed to tr, while the symbol name stays as it is. Day or night
// matters only for codes 0 to 2: code 2 at night gives "Partly Cloudy" with cloud.moon.fill, code
// 3 gives cloud.fill at any hour.
OpenMeteoCondition openMeteoCondition(int code, bool isDay) {
    const auto pick = [](const char* condition, const char* symbol) { return OpenMeteoCondition{tr(condition), symbol}; };
    switch (code) {
        case 0: return pick("Clear", isDay ? "sun.max.fill" : "moon.stars.fill");
        case 1: return pick("Mostly Clear", isDay ? "sun.max.fill" : "moon.stars.fill");
        case 2: return pick("Partly Cloudy", isDay ? "cloud.sun.fill" : "cloud.moon.fill");
        case 3: return pick("Cloudy", "cloud.fill");
        case 45: case 48: return pick("Foggy", "cloud.fog.fill");
        case 51: case 53: case 55: return pick("Drizzle", "cloud.drizzle.fill");
        case 56: case 57: case 66: case 67: return pick("Freezing Rain", "cloud.sleet.fill");
        case 61: case 63: return pick("Rain", "cloud.rain.fill");
        case 65: return pick("Heavy Rain", "cloud.heavyrain.fill");
        case 71: case 73: case 77: case 85: return pick("Snow", "cloud.snow.fill");
        case 75: case 86: return pick("Heavy Snow", "snowflake");
        case 80: case 81: case 82: return pick("Showers", "cloud.sun.rain.fill");
        case 95: return pick("Thunderstorms", "cloud.bolt.rain.fill");
        case 96: case 99: return pick("Hail", "cloud.hail.fill");
        // A code not listed, such as 4, still gives a text and a symbol, so it does not fail the
        // forecast.
        default: return pick("Unknown", "cloud.fill");
    }
}

OpenMeteoWeather::OpenMeteoWeather(platform::Http& http, platform::RunLoop& mainLoop, std::string base)
    : http_(http), main_(mainLoop), base_(std::move(base)) {}

void OpenMeteoWeather::weather(platform::Coordinate where, std::function<void(WeatherAnswer)> completion) {
    platform::HttpRequest request;
    // The names asked for here must match those readForecast looks up. unixtime is needed because
    // it reads the times as numbers; times sent as text would make the forecast malformed.
    request.url = base_ + "/v1/forecast?latitude=" + coordinateText(where.latitude) +
                  "&longitude=" + coordinateText(where.longitude) +
                  "&current=temperature_2m,weather_code,is_day&hourly=temperature_2m,weather_code,is_day"
                  "&daily=temperature_2m_max,temperature_2m_min&timeformat=unixtime&timezone=GMT&forecast_days=2";
    request.headers = {{"Accept", "application/json"}};
    request.timeout = timeout;
    request.maxBodyBytes = maxBodyBytes;
    // The handler captures the completion but not this object, so it uses none of its members when
    // the answer arrives.
    http_.get(std::move(request), [completion = std::move(completion)](platform::HttpResult result) {
        WeatherAnswer answer;
        if (auto error = transportError(result)) {
            answer.error = *error;
        } else if (auto json = JsonText::parse(result.body); !json.value) {
            answer.error = {"badAnswer", json.error};
        } else {
            std::string problem;
            answer.forecast = readForecast(*json.value, problem);
            if (!answer.forecast) answer.error = {"badAnswer", problem};
        }
        completion(std::move(answer));
    });
}

void OpenMeteoWeather::attribution(std::function<void(std::optional<platform::WeatherAttribution>)> completion) {
    main_.post([completion = std::move(completion)] {
        completion(platform::WeatherAttribution{std::nullopt, std::nullopt, "https://open-meteo.com/"});
    });
}

OpenMeteoLocation::OpenMeteoLocation(platform::Http& http, platform::RunLoop& mainLoop, std::string base)
    : http_(http), main_(mainLoop), base_(std::move(base)) {}

// There is no source for a position here, so the handler always gets an error text.
void OpenMeteoLocation::requestLocation(std::function<void(platform::LocationAnswer)> handler) {
    main_.post([handler = std::move(handler)] { handler({{}, std::string("no location service")}); });
}

void OpenMeteoLocation::geocode(const std::string& text, std::function<void(platform::GeocodeAnswer)> completion) {
    platform::HttpRequest request;
    // Encoding keeps the text inside its parameter: "Bath & Wells" becomes Bath%20%26%20Wells,
    // where a bare & would start a new parameter.
    const QByteArray name = QUrl::toPercentEncoding(QString::fromStdString(text));
    request.url = base_ + "/v1/search?name=" + name.toStdString() + "&count=1&language=en&format=json";
    request.headers = {{"Accept", "application/json"}};
    request.timeout = OpenMeteoWeather::timeout;
    request.maxBodyBytes = OpenMeteoWeather::maxBodyBytes;
    http_.get(std::move(request), [completion = std::move(completion)](platform::HttpResult result) {
        platform::GeocodeAnswer answer;
        if (auto error = transportError(result)) {
            // Kind and detail are joined into one string, such as "badStatus: status 404".
            answer.error = error->kind + ": " + error->detail;
            return completion(std::move(answer));
        }
        const auto json = JsonText::parse(result.body);
        if (!json.value || !json.value->is_object()) {
            answer.error = "badAnswer";
            return completion(std::move(answer));
        }
        // An answer without a results array is no error: it completes with an empty list of
        // placemarks.
        const Json* results = JsonRead::member(*json.value, "results");
        if (results && results->is_array())
            for (const auto& found : *results) {
                platform::Placemark place;
                const Json* name = JsonRead::member(found, "name");
                if (name) place.name = place.locality = JsonRead::text(*name);
                const auto latitude = finiteMember(found, "latitude"), longitude = finiteMember(found, "longitude");
                // Both coordinates must be there and in range. A latitude of 95 leaves the
                // location unset, yet the place is still added with its name, so a reader must
                // check the location first.
                if (latitude && longitude && std::abs(*latitude) <= 90 && std::abs(*longitude) <= 180)
                    place.location = platform::Coordinate{*latitude, *longitude};
                answer.placemarks.push_back(std::move(place));
            }
        completion(std::move(answer));
    });
}

}  // namespace tamsel::host
