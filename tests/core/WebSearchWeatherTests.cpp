/*
 * Checks the addresses built for web searches and the rules for showing the weather. Search text
 * is sent through each engine and read back out of the address, so anything lost or leaking out of
 * the parameter is noticed, and a few full addresses are compared literally as well. The weather
 * tests cover rounding, when the weather appears, when a reading is too old and which stored
 * places can be read. Each test builds its own input, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/Text.h"
#include "core/WeatherFormat.h"
#include "core/WebSearchEngine.h"

using namespace tamsel;

namespace {

// The value of the engine's one query parameter, decoded, or nothing when the address holds
// another parameter layout.
std::optional<std::string> queryValue(const std::string& url, const std::string& parameter) {
    const auto question = url.find('?');
    if (question == std::string::npos) return std::nullopt;
    const std::string query = url.substr(question + 1);
    const std::string prefix = parameter + "=";
    // A raw & or # would mean that part of the search text ended the parameter early, so such an
    // address counts as unreadable instead of yielding a shortened value.
    if (!query.starts_with(prefix) || query.find_first_of("&#") != std::string::npos) return std::nullopt;
    return Text::percentDecode(query.substr(prefix.size()));
}

}  // namespace

TEST(WebSearchEngine, QueryArrivesWholeInOneParameter) {
    // Covers characters with a meaning in addresses, an empty query, and outer spaces, which must
    // arrive untrimmed.
    for (const char* query : {"", "cats & dogs", "C++", "a=b", "#tag", "100% sure", "한국어 검색", "café au lait",
                              "  spaced  ", "a+b=c&d#e?f/g"}) {
        for (auto engine : allCases<WebSearchEngine>()) {
            const std::string parameter = engine == WebSearchEngine::naver ? "query" : "q";
            const std::string url = searchURL(engine, query);
            EXPECT_EQ(queryValue(url, parameter), query) << url;
        }
    }
    // Reading back with the decoder cannot reveal a wrong host or path, so these lines fix the
    // whole address, including %20 for a space.
    EXPECT_EQ(searchURL(WebSearchEngine::google, "a b"), "https://www.google.com/search?q=a%20b");
    EXPECT_EQ(searchURL(WebSearchEngine::naver, "가"), "https://search.naver.com/search.naver?query=%EA%B0%80");
    EXPECT_EQ(searchURL(WebSearchEngine::bing, "C++"), "https://www.bing.com/search?q=C%2B%2B");
    EXPECT_EQ(searchURL(WebSearchEngine::duckDuckGo, ""), "https://duckduckgo.com/?q=");
}

TEST(WebSearchEngine, TitlesAndAutomaticChoice) {
    std::vector<std::string> titles;
    // Titles are collected in the order allCases lists the engines, so reordering the engines
    // fails this test as well as renaming one.
    for (auto engine : allCases<WebSearchEngine>()) titles.push_back(title(engine));
    EXPECT_EQ(titles, (std::vector<std::string>{"Google", "Naver", "Bing", "DuckDuckGo"}));

    struct Case {
        std::optional<std::string_view> language;
        WebSearchEngine expected;
    } cases[] = {
        {"ko", WebSearchEngine::naver},        {"ko-KR", WebSearchEngine::naver}, {"ko_KR", WebSearchEngine::naver},
        {"en", WebSearchEngine::google},       {"ja-JP", WebSearchEngine::google}, {std::nullopt, WebSearchEngine::google},
        {"", WebSearchEngine::google},         {"KO", WebSearchEngine::google},
    };
    for (const auto& c : cases) EXPECT_EQ(defaultEngine(c.language), c.expected) << c.language.value_or("(none)");
}

TEST(WeatherFormat, TemperaturesRoundHalvesAwayFromZero) {
    struct Case {
        double celsius;
        TemperatureUnit unit;
        const char* number;
    } cases[] = {
        {21.4, TemperatureUnit::celsius, "21"},     {0.5, TemperatureUnit::celsius, "1"},
        {-0.5, TemperatureUnit::celsius, "-1"},     {-0.4, TemperatureUnit::celsius, "0"},
        {2.5, TemperatureUnit::celsius, "3"},       {-2.5, TemperatureUnit::celsius, "-3"},
        {21.4, TemperatureUnit::fahrenheit, "71"},  {-40, TemperatureUnit::fahrenheit, "-40"},
        {0, TemperatureUnit::fahrenheit, "32"},     {37, TemperatureUnit::fahrenheit, "99"},
        {100, TemperatureUnit::fahrenheit, "212"},  {-17.5, TemperatureUnit::fahrenheit, "1"},
        {-17.9, TemperatureUnit::fahrenheit, "0"},  {-1000, TemperatureUnit::celsius, "-1000"},
    };
    for (const auto& c : cases) {
        const std::string unit = c.unit == TemperatureUnit::celsius ? "°C" : "°F";
        EXPECT_EQ(WeatherFormat::temperature(c.celsius, c.unit), c.number + unit) << c.celsius;
        EXPECT_EQ(WeatherFormat::shortTemperature(c.celsius, c.unit), c.number + std::string("°")) << c.celsius;
    }
    // Beyond what a whole number can hold: a placeholder, never undefined behaviour.
    EXPECT_EQ(WeatherFormat::temperature(std::nan(""), TemperatureUnit::celsius), "--°C");
    EXPECT_EQ(WeatherFormat::shortTemperature(1e300, TemperatureUnit::fahrenheit), "--°");
}

TEST(WeatherFormat, ShowsWeather) {
    // The change runs last, so a row can undo what was set here. Each row changes one condition of
    // a setup that shows the weather, which leaves a single cause for a false result. Theme and
    // alignment stay at their defaults, so those defaults must be ones that allow the weather.
    auto settings = [](auto change) {
        TaskbarSettings s;
        s.weatherEnabled = true;
        s.weatherPlace = WeatherPlace{"Seoul", 37.57, 126.98};
        change(s);
        return s;
    };
    struct Case {
        const char* what;
        TaskbarSettings settings;
        bool expected;
    } cases[] = {
        {"on with a place", settings([](auto&) {}), true},
        {"off", settings([](auto& s) { s.weatherEnabled = false; }), false},
        {"flat theme", settings([](auto& s) { s.theme = TaskbarTheme::windows10; }), false},
        {"leading", settings([](auto& s) { s.alignment = TaskbarAlignment::leading; }), false},
        {"no place", settings([](auto& s) { s.weatherPlace.reset(); }), false},
        {"current location",
         settings([](auto& s) {
             // Using the current location makes a stored place unnecessary, so the weather is
             // shown although the place was cleared.
             s.weatherPlace.reset();
             s.weatherUsesCurrentLocation = true;
         }),
         true},
    };
    for (const auto& c : cases) EXPECT_EQ(WeatherFormat::showsWeather(c.settings), c.expected) << c.what;
}

TEST(WeatherFormat, Staleness) {
    const Date now{1000000};
    const double maxAge = WeatherFormat::staleAfter;
    EXPECT_EQ(maxAge, 1800);
    EXPECT_TRUE(WeatherFormat::isStale(std::nullopt, now, maxAge));
    // The limit itself is already stale: an age of exactly 1800 seconds is too old, 1799.9 is not.
    EXPECT_TRUE(WeatherFormat::isStale(now.addingTimeInterval(-1800), now, maxAge));
    EXPECT_FALSE(WeatherFormat::isStale(now.addingTimeInterval(-1799.9), now, maxAge));
    EXPECT_FALSE(WeatherFormat::isStale(now, now, maxAge));
    // A reading from the future, as after the clock was set back, is stale too. Otherwise its
    // negative age would keep it fresh until the clock had caught up.
    EXPECT_TRUE(WeatherFormat::isStale(now.addingTimeInterval(1), now, maxAge));
}

TEST(WeatherPlace, JsonNeedsAllThreeKeys) {
    const WeatherPlace seoul{"Seoul", 37.5665, 126.978};
    // The text is compared whole, so the order of the keys and the way numbers are written are
    // fixed too.
    EXPECT_EQ(DefaultsJson::encode(seoul.toJson()), R"({"name":"Seoul","latitude":37.5665,"longitude":126.978})");
    EXPECT_EQ(WeatherPlace::fromJson(seoul.toJson()), seoul);
    struct Case {
        const char* json;
        bool readable;
    } cases[] = {
        {R"({"name":"A","latitude":1,"longitude":-2.5})", true},
        {R"({"name":"A","latitude":1,"longitude":2,"extra":true})", true},
        {R"({"name":"A","latitude":1})", false},
        {R"({"name":"A","latitude":"1","longitude":2})", false},
        {R"({"name":null,"latitude":1,"longitude":2})", false},
        {R"(["A",1,2])", false},
    };
    for (const auto& c : cases) {
        // Both decoders must lead to the same answer for a place. The rows are all well-formed
        // JSON, since the * needs a decoded value; only their keys and types are wrong.
        EXPECT_EQ(WeatherPlace::fromJson(*DefaultsJson::decode(c.json)).has_value(), c.readable) << c.json;
        EXPECT_EQ(WeatherPlace::fromJson(*CollectionJson::decode(c.json)).has_value(), c.readable) << c.json;
    }
}
