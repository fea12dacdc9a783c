#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tray/views/WeatherPanelRoot.h"
#include "core/WeatherFormat.h"
#include "tests/app/taskbar/FixedMeasure.h"

namespace tamsel::test {
namespace {

std::vector<std::string> weatherTexts(const WeatherPanelLayout& l) {
    std::vector<std::string> result;
    for (const auto& t : l.content.itemsOf<TextItem>()) result.push_back(t.text);
    return result;
}

}  // namespace

TEST(WeatherPanelRoot, TheStatusLineSaysWhyThereIsNoReport) {
    using Kind = TaskbarWeather::Status::Kind;
    EXPECT_EQ(WeatherPanelRoot::statusText(TaskbarWeather::Status::failed("The weather is not available.")),
              "The weather is not available.");
    EXPECT_EQ(WeatherPanelRoot::statusText({Kind::loading, ""}), "Loading the weather\u2026");
    EXPECT_EQ(WeatherPanelRoot::statusText({Kind::off, ""}), "Choose a city for the weather in Settings \u25B8 Taskbar.");
}

TEST(WeatherPanelRoot, TextWrapsAtSpacesAndALongWordStandsAlone) {
    const FixedMeasure measure;  // 6 pt a character at 12 pt
    const FontSpec font{12};
    const struct {
        const char* text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"a bb ccc", 30, {"a bb", "ccc"}},
        {"a bb ccc", 48, {"a bb ccc"}},
        {"x abcdefghij y", 30, {"x", "abcdefghij", "y"}},
        {"", 30, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeatherPanelRoot::wrapped(c.text, font, c.width, measure), c.lines) << c.text << " in " << c.width;
}

TEST(WeatherPanelRoot, HoursAreWrittenInTheLocaleAndTimeZone) {
    const Date threePM = Date::fromUnix(1736175600);  // 2025-01-06 15:00 UTC
    EXPECT_EQ(WeatherPanelRoot::hourText(threePM, "en_US", "UTC"), "3\u202FPM");
    EXPECT_EQ(WeatherPanelRoot::hourText(threePM, "en_GB", "UTC"), "15");
    EXPECT_EQ(WeatherPanelRoot::hourText(threePM, "ko_KR", "Asia/Seoul"), "\uC624\uC804 12\uC2DC");
}

TEST(WeatherPanelRoot, AReportWithItsHoursOrAStatusAboveTheLinks) {
    const FixedMeasure measure;
    const ThemeStyle dark(TaskbarTheme::windows11, platform::ColorScheme::dark);
    WeatherPanelValues values;
    values.status = {TaskbarWeather::Status::Kind::loading, ""};
    WeatherPanelLayout l = WeatherPanelRoot::layout(values, dark, false, TemperatureUnit::celsius, measure, "en_US", "UTC");
    EXPECT_EQ(weatherTexts(l), (std::vector<std::string>{"Weather", "Loading the weather\u2026", "Settings\u2026"}));
    EXPECT_FALSE(l.legalLink) << "no legal page, no attribution";
    EXPECT_GE(l.size.width, WeatherPanelRoot::minWidth);
    EXPECT_EQ(l.settingsLink.maxX(), l.size.width - WeatherPanelRoot::padding);
    EXPECT_EQ(l.size.height, l.settingsLink.maxY() + WeatherPanelRoot::padding);

    TaskbarWeather::Report report;
    report.placeName = "Seoul";
    report.celsius = 21.4;
    report.symbol = "cloud.fill";
    report.condition = "Cloudy";
    report.high = 24;
    report.low = 15;
    report.hours = {{Date::fromUnix(1736175600), 20, "sun.max.fill"}, {Date::fromUnix(1736179200), 19, "cloud.fill"}};
    values.report = report;
    values.legalPage = "https://example.com/legal";
    values.markLight = "https://example.com/light.png";
    values.markDark = "https://example.com/dark.png";
    l = WeatherPanelRoot::layout(values, dark, false, TemperatureUnit::celsius, measure, "en_US", "UTC");
    const auto texts = weatherTexts(l);
    EXPECT_EQ(texts, (std::vector<std::string>{"Seoul", WeatherFormat::temperature(21.4, TemperatureUnit::celsius),
                                               "Cloudy", "High 24\u00B0 \u00B7 Low 15\u00B0", "3\u202FPM", "20\u00B0",
                                               "4\u202FPM", "19\u00B0", " Weather", "Settings\u2026"}));
    ASSERT_TRUE(l.legalLink);
    EXPECT_EQ(l.legalLink->minX(), WeatherPanelRoot::padding);
    EXPECT_EQ(l.legalLink->minY(), l.settingsLink.minY());
    EXPECT_EQ(l.markAddress, "https://example.com/dark.png") << "the mark for the dark appearance";
    EXPECT_EQ(l.content.itemsOf<SymbolItem>().size(), 3u) << "the conditions and one per hour";
}

}  // namespace tamsel::test
