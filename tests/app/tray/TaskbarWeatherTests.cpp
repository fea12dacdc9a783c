/*
 * Tests how the taskbar weather turns settings, a location and a weather answer into a status and
 * a report. The tests write settings to the store, call start(), fetch() or refresh(), and then
 * advance the simulated clock so that delayed answers arrive. The scripted weather takes one
 * second, which lets a test look at the state before, during and after a request. Request counters
 * on the simulated Mac show when the weather asked and when it made do with what it had.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/TaskbarWeather.h"
#include "core/WeatherFormat.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;
using Kind = TaskbarWeather::Status::Kind;

namespace {

const WeatherPlace seoul{"Seoul", 37.566, 126.978};
const WeatherPlace busan{"Busan", 35.18, 129.07};
// Compared word for word with the failed status, which is what a fetch gives when there is neither
// a usable location nor a city.
const char* const chooseCity = "Choose a city for the weather in Settings ▸ Taskbar.";

struct WeatherFixture : ::testing::Test {
    WeatherFixture() {
        mac.weather.script.current = {21.4, "cloud.sun.fill", "Partly Cloudy"};
        mac.weather.script.daily = {{0, 25.0, 14.6}};
        // The first number is the distance in seconds from the report's time. The entry at -600 is
        // past and gets dropped, while those at 3600 and 7200 remain.
        mac.weather.script.hourly = {{-600, 20, "cloud.fill"}, {3600, 22, "sun.max.fill"}, {7200, 23, "sun.max.fill"}};
        // Long enough to look at the loading state, and the reason why advance(1) follows a fetch
        // in most tests.
        mac.weather.script.delay = 1;
        // The second mark has an address that is not a web address, so markDark() must stay empty
        // while the light mark and the legal page are kept.
        mac.weather.script.attribution = platform::WeatherAttribution{"https://a/light.png", "javascript:alert(1)", "https://a/legal"};
    }

    // Stores the values and does no more; the tests call fetch() themselves to have them acted on.
    void settings(bool enabled, std::optional<WeatherPlace> place, bool currentLocation = false) {
        auto s = store.settings();
        s.weatherEnabled = enabled;
        s.weatherPlace = std::move(place);
        s.weatherUsesCurrentLocation = currentLocation;
        store.setSettings(s);
    }

    // The order of the members matters: each one below uses those above it, and warnings must
    // exist before the callback in diagnostics can add to it.
    sim::SimMac mac;
    std::vector<std::string> warnings;
    DiagnosticsCenter diagnostics{mac.platform(), [this](const DiagnosticsEntry& e) {
                                      if (e.level == DiagnosticsEntry::Level::warning) warnings.push_back(e.message);
                                  }};
    SettingsStore store{mac.platform(), diagnostics};
    TaskbarWeather weather{mac.platform(), store, diagnostics};
};

}  // namespace

TEST_F(WeatherFixture, OffAsksNothingAndSwitchingOffClearsTheReport) {
    // Relies on the weather being off in the default settings.
    weather.start();
    mac.loop.advance(2);
    EXPECT_EQ(weather.status().kind, Kind::off);
    EXPECT_EQ(mac.weather.requests, 0);

    settings(true, seoul);
    weather.fetch();
    mac.loop.advance(2);
    ASSERT_TRUE(weather.report());
    settings(false, seoul);
    weather.fetch();
    // Looked at without advancing the clock: fetch() clears the report at once when the weather is
    // off, even though a city is still chosen.
    EXPECT_FALSE(weather.report());
    EXPECT_EQ(weather.status().kind, Kind::off);
}

TEST_F(WeatherFixture, BuildsTheReportShowsLoadingOnlyWithoutOneAndAsksOncePerFetch) {
    settings(true, seoul);
    weather.fetch();
    // Comes while the first request is under way and must not start a second; the count is checked
    // once the answer is in.
    weather.fetch();
    EXPECT_EQ(weather.status().kind, Kind::loading);
    mac.loop.advance(1);
    EXPECT_EQ(mac.weather.requests, 1);
    ASSERT_EQ(weather.status().kind, Kind::ready);
    const auto& report = *weather.report();
    EXPECT_EQ(report.placeName, "Seoul");
    EXPECT_DOUBLE_EQ(report.celsius, 21.4);
    EXPECT_EQ(report.condition, "Partly Cloudy");
    EXPECT_EQ(report.high, 25.0);
    EXPECT_EQ(report.low, 14.6);
    ASSERT_EQ(report.hours.size(), 2u) << "the hour before the report is left out";
    EXPECT_EQ(report.hours[0].date, report.date.addingTimeInterval(3600));
    EXPECT_EQ(mac.weather.asked.front().latitude, seoul.latitude);

    // The attribution once; an address that is not a web address is not kept.
    mac.loop.runUntilIdle();
    EXPECT_EQ(weather.markLight(), "https://a/light.png");
    EXPECT_FALSE(weather.markDark());
    EXPECT_EQ(weather.legalPage(), "https://a/legal");

    // Ten hours still to come, more than the report may hold if maxHours is lower, and no daily
    // values, which leaves high empty instead of showing an old figure.
    mac.weather.script.hourly.assign(10, {60, 1, "cloud.fill"});
    mac.weather.script.daily.clear();
    weather.fetch();
    EXPECT_EQ(weather.status().kind, Kind::ready) << "the old report stays on view while fetching";
    mac.loop.advance(1);
    EXPECT_EQ(weather.report()->hours.size(), TaskbarWeather::maxHours);
    EXPECT_FALSE(weather.report()->high);
    // Two fetches have finished by now, yet the attribution was asked for a single time.
    EXPECT_EQ(mac.weather.attributionRequests, 1);
}

TEST_F(WeatherFixture, RefreshesOnlyOnceTheReportIsStale) {
    settings(true, seoul);
    weather.start();
    mac.loop.advance(1);
    ASSERT_EQ(mac.weather.requests, 1);
    // One second short of the limit, so refresh() asks for nothing. The second added below makes
    // the age 1800 s, and that already counts as stale.
    mac.loop.advance(1799);  // the report is 1799 s old
    weather.refresh();
    mac.loop.runUntilIdle();
    EXPECT_EQ(mac.weather.requests, 1);
    mac.loop.advance(1);
    weather.refresh();
    mac.loop.runUntilIdle();
    EXPECT_EQ(mac.weather.requests, 2);
    // A report dated after now (the clock was set back) is stale too.
    mac.loop.advance(1);
    // The report is now dated later than the clock. Its age comes out negative, far below 1800, so
    // a plain check of the age would keep it until the clock had caught up.
    mac.loop.setNow(mac.loop.now().addingTimeInterval(-60));
    weather.refresh();
    mac.loop.runUntilIdle();
    EXPECT_EQ(mac.weather.requests, 3);
}

TEST_F(WeatherFixture, AFailedRequestLogsItsKindAndKeepsTheReport) {
    settings(true, seoul);
    weather.fetch();
    mac.loop.advance(1);
    const auto before = weather.report();
    // The first text is the kind and goes into the log; the second is detail that must not appear
    // there.
    mac.weather.script.error = platform::WeatherError{"badStatus", "status 500"};
    weather.fetch();
    mac.loop.advance(1);
    EXPECT_EQ(weather.status(), TaskbarWeather::Status::failed(
                                    "Weather is not available. It needs a build signed with your team and WeatherKit "
                                    "enabled for the app (see Settings ▸ Taskbar ▸ Weather)."));
    // The status tells of the failure while the last good report stays available.
    EXPECT_EQ(weather.report(), before);
    EXPECT_EQ(warnings, std::vector<std::string>{"weather unavailable: badStatus"});

    // With no city and no current location the message asks for a city, though the scripted error
    // is still in place.
    settings(true, std::nullopt, false);
    weather.fetch();
    mac.loop.advance(1);
    EXPECT_EQ(weather.status(), TaskbarWeather::Status::failed(chooseCity));
}

TEST_F(WeatherFixture, TheCurrentLocationWinsAndAnyFailureFallsBackToTheCity) {
    struct Case {
        const char* name;
        sim::SimLocation::Answer answer;
        bool cityChosen;
        std::optional<std::string> place;  // none: failed, choose a city
    };
    const std::vector<Case> cases = {
        {"a fix", sim::SimLocation::Answer::once, true, "Current location"},
        {"an error", sim::SimLocation::Answer::error, true, "Seoul"},
        {"silence", sim::SimLocation::Answer::never, true, "Seoul"},
        {"silence and no city", sim::SimLocation::Answer::never, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's Mac, so that answers and request counts from one case do not reach
        // the next.
        sim::SimMac mac;
        mac.weather.script.current = {10, "cloud.fill", "Cloudy"};
        mac.location.fix = platform::Coordinate{52.52, 13.41};
        mac.location.answer = c.answer;
        DiagnosticsCenter diagnostics{mac.platform()};
        SettingsStore store{mac.platform(), diagnostics};
        TaskbarWeather weather{mac.platform(), store, diagnostics};
        auto s = store.settings();
        s.weatherEnabled = true;
        s.weatherUsesCurrentLocation = true;
        // Where a city is chosen and the location answers, the report must still carry the current
        // location.
        if (c.cityChosen) s.weatherPlace = seoul;
        store.setSettings(s);

        weather.fetch();
        // Stops 0.1 s before the location is given up, when the silent cases must still be
        // loading. The next second goes past the limit and leaves 0.9 s for the weather itself.
        mac.loop.advance(TaskbarWeather::locationTimeout - 0.1);
        if (c.answer == sim::SimLocation::Answer::never) {
            EXPECT_EQ(weather.status().kind, Kind::loading);
        }
        mac.loop.advance(1);
        if (c.place) {
            ASSERT_TRUE(weather.report());
            EXPECT_EQ(weather.report()->placeName, *c.place);
        } else {
            EXPECT_EQ(weather.status(), TaskbarWeather::Status::failed(chooseCity));
        }
        // A location that fails or stays silent is not asked a second time.
        EXPECT_EQ(mac.location.locationRequests, 1);
    }
}

TEST_F(WeatherFixture, AFreshFixIsUsedWithoutAskingAgain) {
    // A fix the system already has, 3599 s old, is recent enough to use.
    mac.location.last = platform::LocationFix{{52.52, 13.41}, mac.loop.now().addingTimeInterval(-3599)};
    // No city is chosen, so the report can come from nothing but that fix.
    settings(true, std::nullopt, true);
    weather.fetch();
    mac.loop.advance(1);
    EXPECT_EQ(mac.location.locationRequests, 0);
    EXPECT_EQ(weather.report()->placeName, "Current location");
}

TEST_F(WeatherFixture, ASettingsChangeDuringAFetchIsNotLost) {
    settings(true, seoul);
    weather.fetch();
    mac.loop.advance(0.5);
    settings(true, busan);
    weather.fetch();
    // One second after the first fetch, the answer for Seoul is due. It must be dropped, because
    // the settings now name Busan.
    mac.loop.advance(0.5);
    EXPECT_FALSE(weather.report()) << "the answer for the old city is not shown";
    mac.loop.advance(1);
    EXPECT_EQ(mac.weather.requests, 2);
    ASSERT_TRUE(weather.report());
    EXPECT_EQ(weather.report()->placeName, "Busan");
    // Gives a needless third request time to show up.
    mac.loop.advance(10);
    EXPECT_EQ(mac.weather.requests, 2);

    // Switched off while a fetch runs: it ends off, without a report.
    mac.loop.advance(WeatherFormat::staleAfter);
    weather.refresh();
    settings(false, busan);
    weather.fetch();
    mac.loop.advance(5);
    EXPECT_EQ(weather.status().kind, Kind::off);
    EXPECT_FALSE(weather.report());
}

TEST_F(WeatherFixture, FindPlaceTrimsAndNamesThePlace) {
    // Each entry holds a name, a second name to fall back on, and a position. Jeju lacks the first
    // and takes the second, Nowhere lacks both and keeps the typed text without its spaces, and
    // Void has no position and so gives no place.
    mac.location.places["Seoul"] = {{"Seoul", "Seoul-si", platform::Coordinate{37.566, 126.978}}};
    mac.location.places["Jeju"] = {{std::nullopt, "Jeju Island", platform::Coordinate{33.4, 126.5}}};
    mac.location.places["Nowhere"] = {{std::nullopt, std::nullopt, platform::Coordinate{1, 2}}};
    mac.location.places["Void"] = {{"Void", "Void", std::nullopt}};
    struct Case {
        const char* text;
        std::optional<WeatherPlace> expected;
    };
    const std::vector<Case> cases = {
        {" \t\u3000", std::nullopt},
        {"  Seoul\t", WeatherPlace{"Seoul", 37.566, 126.978}},
        {"Jeju", WeatherPlace{"Jeju Island", 33.4, 126.5}},
        {"Nowhere ", WeatherPlace{"Nowhere", 1, 2}},
        {"Void", std::nullopt},
        {"Atlantis", std::nullopt},
    };
    for (const auto& c : cases) {
        // The outer optional tells whether the callback ran, the inner one what it brought. A
        // single optional could not tell "no place found" from "no answer".
        std::optional<std::optional<WeatherPlace>> found;
        weather.findPlace(c.text, [&](std::optional<WeatherPlace> p) { found = p; });
        mac.loop.runUntilIdle();
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(*found, c.expected) << c.text;
    }
    // The lookups got the trimmed texts. The blank one, which ends in a wide U+3000 space, was
    // answered without a lookup.
    EXPECT_EQ(mac.location.geocoded, (std::vector<std::string>{"Seoul", "Jeju", "Nowhere", "Void", "Atlantis"}));
}
