/*
 * Checks the Open-Meteo weather and geocoding clients over real HTTP against a loopback server
 * that answers from a script. A test first scripts the answers for a path, then asks through the
 * fixture, which waits on the run loop until the client's callback has delivered an answer, and
 * last compares that answer and, in places, the query the server received. The loop's time is
 * virtual, so the timeout test advances it by hand. The mapping from weather codes to conditions
 * and symbols is checked on its own, without fixture or server.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/host/OpenMeteo.h"
#include "platform/host/QtHttp.h"
#include "platform/sim/VirtualRunLoop.h"
#include "QtTestApp.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/OpenMeteoAnswers.h"

using namespace tamsel;
using Answer = test::LoopbackHttpServer::Answer;

namespace {

struct OpenMeteoFixture : ::testing::Test {
    // The callback writes into a local, so the wait has to come before the return. If no answer
    // arrives, the expectation records the failure and `value_or` returns a default answer instead
    // of reading an empty optional.
    platform::WeatherAnswer ask(platform::Coordinate where = {52.52, 13.41}) {
        std::optional<platform::WeatherAnswer> answer;
        weather.weather(where, [&](platform::WeatherAnswer a) { answer = std::move(a); });
        EXPECT_TRUE(test::awaitOnMain(loop, [&] { return answer.has_value(); }));
        return answer.value_or(platform::WeatherAnswer{});
    }
    platform::GeocodeAnswer geocode(const std::string& text) {
        std::optional<platform::GeocodeAnswer> answer;
        location.geocode(text, [&](platform::GeocodeAnswer a) { answer = std::move(a); });
        EXPECT_TRUE(test::awaitOnMain(loop, [&] { return answer.has_value(); }));
        return answer.value_or(platform::GeocodeAnswer{});
    }

    QApplication& app = qtTestApp();  // before the network thread starts
    sim::VirtualRunLoop loop;
    host::QtHttp http{loop};
    // Must stay above the two clients: members are built in the order declared, and both take
    // `server.base()` in their initializers.
    test::LoopbackHttpServer server;
    host::OpenMeteoWeather weather{http, loop, server.base()};
    host::OpenMeteoLocation location{http, loop, server.base()};
};

}  // namespace

TEST_F(OpenMeteoFixture, AsksForTheThreeBlocksInOneRequestAndSkipsMissingHours) {
    server.script("/v1/forecast", {{200, test::openMeteoForecast()}});
    const auto answer = ask({37.566, 126.9784});
    ASSERT_TRUE(answer.forecast) << answer.error.kind << " " << answer.error.detail;
    EXPECT_DOUBLE_EQ(answer.forecast->current.celsius, 21.4);
    EXPECT_EQ(answer.forecast->current.condition, "Partly Cloudy");
    EXPECT_EQ(answer.forecast->current.symbolName, "cloud.sun.fill");
    ASSERT_EQ(answer.forecast->hourly.size(), 3u) << "the null hour is left out, not read as 0";
    // The second entry lies two hours after 1765713600, so a kept hour carries its own time and
    // not one counted from its position once an hour has been skipped.
    EXPECT_EQ(answer.forecast->hourly[1].date, Date::fromUnix(1765713600 + 2 * 3600));
    EXPECT_EQ(answer.forecast->hourly[1].symbolName, "cloud.rain.fill");
    EXPECT_EQ(answer.forecast->hourly[2].symbolName, "moon.stars.fill");
    ASSERT_EQ(answer.forecast->daily.size(), 2u);
    EXPECT_DOUBLE_EQ(answer.forecast->daily[0].highCelsius, 25.0);
    EXPECT_DOUBLE_EQ(answer.forecast->daily[0].lowCelsius, 14.6);

    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    // Coordinates go out with four decimals: 37.566 is sent as 37.5660.
    EXPECT_EQ(requests[0].query,
              "latitude=37.5660&longitude=126.9784&current=temperature_2m,weather_code,is_day"
              "&hourly=temperature_2m,weather_code,is_day&daily=temperature_2m_max,temperature_2m_min"
              "&timeformat=unixtime&timezone=GMT&forecast_days=2");
}

TEST_F(OpenMeteoFixture, FaultsAndIncompleteAnswersAreNamedErrors) {
    std::string withoutCurrent = test::openMeteoForecast();
    // The closing quote belongs to the search, so a longer key that merely begins with "current"
    // does not match. If the sample text ever changes, `find` gives `npos` and `replace` throws,
    // so the case cannot pass on an unedited answer.
    withoutCurrent.replace(withoutCurrent.find("\"current\""), 9, "\"elsewhere\"");
    std::string infinite = test::openMeteoForecast();
    // 1e999 is well-formed as a JSON number but exceeds what a double can hold.
    infinite.replace(infinite.find("21.4,"), 5, "1e999,");
    std::string ragged = test::openMeteoForecast();
    // Leaves one daily high where the forecast has two days.
    ragged.replace(ragged.find("[25.0, 23.1]"), 12, "[25.0]");
    struct Case {
        const char* name;
        Answer answer;
        // The answer's kind must be one of these; the garbage case accepts two.
        std::vector<std::string> kinds;
        // Left empty where the wording is not checked.
        std::string detail;
    };
    // The 400 carries a JSON reason, which is appended to the status; the 500 has a plain body and
    // reports the status alone. The oversized body is blanks followed by "{}", which would still
    // parse, so its size is what gets it refused.
    const std::vector<Case> cases = {
        {"bad request", {400, R"({"error": true, "reason": "Latitude must be in range"})"}, {"badStatus"},
         "status 400: Latitude must be in range"},
        {"server error", {500, "oops"}, {"badStatus"}, "status 500"},
        {"not JSON", {200, "<html>"}, {"badAnswer"}, ""},
        {"no current block", {200, withoutCurrent}, {"badAnswer"}, "no current weather"},
        {"infinite temperature", {200, infinite}, {"badAnswer"}, ""},
        {"columns of different lengths", {200, ragged}, {"badAnswer"}, "daily forecast incomplete"},
        {"oversized body", {200, std::string(host::OpenMeteoWeather::maxBodyBytes + 10, ' ') + "{}"}, {"tooLarge"}, ""},
        {"dropped connection", {200, "", Answer::Fault::drop}, {"connectionLost"}, ""},
        {"garbage", {200, "", Answer::Fault::garbage}, {"notHttp", "connectionLost"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/v1/forecast", {c.answer});
        const auto answer = ask();
        EXPECT_FALSE(answer.forecast);
        EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), answer.error.kind), c.kinds.end()) << answer.error.kind;
        if (!c.detail.empty()) {
            EXPECT_EQ(answer.error.detail, c.detail);
        }
    }
}

TEST_F(OpenMeteoFixture, ASilentServerTimesOut) {
    server.script("/v1/forecast", {{200, "{}", Answer::Fault::hold}});
    std::optional<platform::WeatherAnswer> answer;
    // Called directly because `ask` returns only after its wait, which would leave no point at
    // which to advance the clock.
    weather.weather({1, 2}, [&](platform::WeatherAnswer a) { answer = std::move(a); });
    // The request has to reach the server before time moves, so that what expires is a request
    // already under way.
    ASSERT_TRUE(server.waitForCount("/v1/forecast", 1));
    // Nothing waits after this, so the answer must be delivered while the loop advances.
    loop.advance(host::OpenMeteoWeather::timeout);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->error.kind, "timedOut");
}

TEST_F(OpenMeteoFixture, GeocodesATypedNameAndFindsNothingWithoutResults) {
    // The answers are used in order: the first lookup gets the place, the second an object without
    // results.
    server.script("/v1/search", {{200, test::openMeteoPlace("São Paulo", -23.5475, -46.63611)}, {200, "{}"}});
    const auto found = geocode("São Paulo");
    ASSERT_FALSE(found.error);
    ASSERT_EQ(found.placemarks.size(), 1u);
    EXPECT_EQ(found.placemarks[0].locality, "São Paulo");
    ASSERT_TRUE(found.placemarks[0].location);
    EXPECT_DOUBLE_EQ(found.placemarks[0].location->latitude, -23.5475);
    // The name is sent as percent-encoded UTF-8: "ã" becomes %C3%A3 and the space %20, not "+".
    EXPECT_EQ(server.received()[0].query, "name=S%C3%A3o%20Paulo&count=1&language=en&format=json");

    const auto none = geocode("Nowhere");
    // Finding nothing is a successful answer with an empty list, distinct from a failed lookup.
    EXPECT_FALSE(none.error);
    EXPECT_TRUE(none.placemarks.empty());
}

// Codes 0 and 2 are asked for at night and must give moon symbols, while code 4 shows the
// fallback: "Unknown" with a plain cloud.
TEST(OpenMeteoCondition, MapsWeatherCodesToConditionsAndDayOrNightSymbols) {
    struct Case {
        int code;
        bool day;
        const char* condition;
        const char* symbol;
    };
    for (const auto& c : std::vector<Case>{{0, false, "Clear", "moon.stars.fill"},
                                           {2, false, "Partly Cloudy", "cloud.moon.fill"},
                                           {48, true, "Foggy", "cloud.fog.fill"},
                                           {67, true, "Freezing Rain", "cloud.sleet.fill"},
                                           {86, true, "Heavy Snow", "snowflake"},
                                           {99, true, "Hail", "cloud.hail.fill"},
                                           {4, true, "Unknown", "cloud.fill"}}) {
        const auto got = host::openMeteoCondition(c.code, c.day);
        EXPECT_EQ(got.condition, c.condition) << c.code;
        EXPECT_EQ(got.symbolName, c.symbol) << c.code;
    }
}
