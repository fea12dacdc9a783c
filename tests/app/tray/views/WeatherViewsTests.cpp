/*
 * Checks the weather popup's panel at two levels. The first tests call WeatherPanelRoot directly,
 * using a fixed measure where text sizes matter, so wording and positions can be compared exactly
 * without a window or a network. The WeatherPanelTest fixture then puts a real HTTP client and a
 * loopback server behind a WeatherPopup on a simulated desktop, and follows the mark's picture
 * from its address to the layout last drawn. Those tests script the server's answer before the
 * popup opens and wait for the load to end before reading the result, because the mark's text
 * stands in for the picture until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/SymbolRegistry.h"
#include "app/tray/TaskbarWeather.h"
#include "app/tray/WeatherPopup.h"
#include "app/tray/views/WeatherPanel.h"
#include "app/tray/views/WeatherPanelRoot.h"
#include "core/WeatherFormat.h"
#include "platform/host/QtHttp.h"
#include "platform/sim/SimWeather.h"
#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"
#include "tests/support/InertBar.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

// The strings keep the order of the layout's items, so comparing the whole vector checks the order
// of the panel's parts as well as their wording.
std::vector<std::string> weatherTexts(const WeatherPanelLayout& l) {
    std::vector<std::string> result;
    for (const auto& t : l.content.itemsOf<TextItem>()) result.push_back(t.text);
    return result;
}

// The whole string must match, leading space included. A panel without a report has the heading
// "Weather", and a looser search would take that for the mark.
bool showsMarkText(const WeatherPanelLayout& l) {
    const auto texts = weatherTexts(l);
    return std::find(texts.begin(), texts.end(), " Weather") != texts.end();
}

}  // namespace

// A failed status brings its own sentence, which is shown unchanged. The loading and off kinds
// have empty text here, so their sentences must come from the kind alone.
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
    // At 6 pt a character, "a bb" takes 24 pt and fits in 30, while "a bb ccc" takes 48: too wide
    // for 30, but allowed in exactly 48, so the limit is inclusive. The ten-letter word needs 60
    // pt and is neither split nor dropped when only 30 are available. Empty text still gives one
    // empty line, not an empty list.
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
    // Seoul is nine hours ahead of UTC, so the same moment is midnight there and is written as 12
    // in the morning. The American form has a narrow no-break space (U+202F) before PM; an
    // ordinary space would fail the comparison.
    const Date threePM = Date::fromUnix(1736175600);  // 2025-01-06 15:00 UTC
    EXPECT_EQ(WeatherPanelRoot::hourText(threePM, "en_US", "UTC"), "3\u202FPM");
    EXPECT_EQ(WeatherPanelRoot::hourText(threePM, "en_GB", "UTC"), "15");
    EXPECT_EQ(WeatherPanelRoot::hourText(threePM, "ko_KR", "Asia/Seoul"), "\uC624\uC804 12\uC2DC");
}

TEST(WeatherPanelRoot, AReportWithItsHoursOrAStatusAboveTheLinks) {
    const FixedMeasure measure;
    const ThemeStyle dark(TaskbarTheme::windows11, platform::ColorScheme::dark);
    // The values start with neither a report nor a legal page, so the first layout holds just the
    // heading, the status and the settings link. The same object is filled in further down for the
    // full panel.
    WeatherPanelValues values;
    values.status = {TaskbarWeather::Status::Kind::loading, ""};
    WeatherPanelLayout l = WeatherPanelRoot::layout(values, dark, false, TemperatureUnit::celsius, measure, "en_US", "UTC");
    EXPECT_EQ(weatherTexts(l), (std::vector<std::string>{"Weather", "Loading the weather\u2026", "Settings\u2026"}));
    EXPECT_FALSE(l.legalLink) << "no legal page, no attribution";
    EXPECT_GE(l.size.width, WeatherPanelRoot::minWidth);
    // The settings link ends one padding from the right edge and one from the bottom, so it is the
    // lowest thing that sets the panel's height.
    EXPECT_EQ(l.settingsLink.maxX(), l.size.width - WeatherPanelRoot::padding);
    EXPECT_EQ(l.size.height, l.settingsLink.maxY() + WeatherPanelRoot::padding);

    TaskbarWeather::Report report;
    report.placeName = "Seoul";
    report.celsius = 21.4;
    report.symbol = "cloud.fill";
    report.condition = "Cloudy";
    report.high = 24;
    report.low = 15;
    // The two hours are 3600 seconds apart, 15:00 and 16:00 UTC, and come out as 3 PM and 4 PM in
    // the expected texts.
    report.hours = {{Date::fromUnix(1736175600), 20, "sun.max.fill"}, {Date::fromUnix(1736179200), 19, "cloud.fill"}};
    values.report = report;
    values.legalPage = "https://example.com/legal";
    values.markLight = "https://example.com/light.png";
    values.markDark = "https://example.com/dark.png";
    l = WeatherPanelRoot::layout(values, dark, false, TemperatureUnit::celsius, measure, "en_US", "UTC");
    // The order is place, temperature, conditions, range, then each hour followed by its degrees,
    // and last the row with the mark and the settings link. The current temperature is compared
    // through WeatherFormat, so this test does not fix how 21.4 is rounded.
    const auto texts = weatherTexts(l);
    EXPECT_EQ(texts, (std::vector<std::string>{"Seoul", WeatherFormat::temperature(21.4, TemperatureUnit::celsius),
                                               "Cloudy", "High 24\u00B0 \u00B7 Low 15\u00B0", "3\u202FPM", "20\u00B0",
                                               "4\u202FPM", "19\u00B0", " Weather", "Settings\u2026"}));
    ASSERT_TRUE(l.legalLink);
    EXPECT_EQ(l.legalLink->minX(), WeatherPanelRoot::padding);
    EXPECT_EQ(l.legalLink->minY(), l.settingsLink.minY());
    EXPECT_EQ(l.markAddress, "https://example.com/dark.png") << "the mark for the dark appearance";
    EXPECT_EQ(l.content.itemsOf<SymbolItem>().size(), 3u) << "the conditions and one per hour";

    // A sun lower than a cloud: the temperatures under them still stand on one line.
    struct LowSun final : Measure {
        // Everything but the sun is measured by the ordinary FixedMeasure, so the sun's height is
        // the one difference from the layout above. At a font size of 12 the sun is 12 wide and
        // 7.2 high.
        FixedMeasure fixed;
        Size text(std::string_view t, const FontSpec& f) const override { return fixed.text(t, f); }
        Size symbol(std::string_view name, const FontSpec& f) const override {
            return name == "sun.max.fill" ? Size{f.size, f.size * 0.6} : fixed.symbol(name, f);
        }
    } lowSun;
    l = WeatherPanelRoot::layout(values, dark, false, TemperatureUnit::celsius, lowSun, "en_US", "UTC");
    std::vector<double> degreeTops;
    for (const auto& t : l.content.itemsOf<TextItem>())
        if (t.text == "20\u00B0" || t.text == "19\u00B0") degreeTops.push_back(t.frame.minY());
    // The count is asserted before the two entries are read: if a label were missing, indexing the
    // vector would go out of bounds. The tops are then compared for exact equality, with no
    // tolerance.
    ASSERT_EQ(degreeTops.size(), 2u);
    EXPECT_EQ(degreeTops[0], degreeTops[1]);
}

// The conditions the weather service names have a glyph: without one the report stood indented
// by the symbol's gap beside nothing, and the hours had no symbols.
TEST(WeatherPanelRoot, TheWeatherServicesSymbolsAreDrawn) {
    for (const char* name : {"sun.max.fill", "moon.stars.fill", "cloud.fill", "cloud.sun.fill", "cloud.moon.fill",
                             "cloud.fog.fill", "cloud.drizzle.fill", "cloud.rain.fill", "cloud.heavyrain.fill",
                             "cloud.snow.fill", "cloud.bolt.rain.fill", "snowflake"}) {
        EXPECT_TRUE(SymbolRegistry::shared().contains(name)) << name;
    }
}

TEST(WeatherPanelRoot, TheMarksPictureOnceLoadedIsTwelvePointsHighAndLinksTheLegalPage) {
    const FixedMeasure measure;
    const ThemeStyle light(TaskbarTheme::windows11, platform::ColorScheme::light);
    WeatherPanelValues values;
    values.legalPage = "https://example.com/legal";
    values.markLight = "https://example.com/light.png";
    // The pixel buffer holds exactly 174 * 36 values to match the stated size. Scaled to a height
    // of 12 pt, the picture is 12 * 174 / 36 = 58 pt wide.
    values.mark = std::make_shared<const platform::CapturedImage>(
        platform::CapturedImage{174, 36, platform::CapturedPixels(platform::Pixels(174 * 36, 0xFF000000))});
    WeatherPanelLayout l = WeatherPanelRoot::layout(values, light, false, TemperatureUnit::celsius, measure, "en_US", "UTC");
    EXPECT_FALSE(showsMarkText(l));
    const auto images = l.content.itemsOf<ImageItem>();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].frame.height(), WeatherPanelRoot::markHeight);
    EXPECT_DOUBLE_EQ(images[0].frame.width(), 12.0 * 174 / 36) << "its proportions kept";
    ASSERT_TRUE(l.legalLink);
    // The link covers exactly the picture's frame, so a change to the mark's size or place has to
    // move the clickable area along with it.
    EXPECT_EQ(*l.legalLink, images[0].frame);
    EXPECT_EQ(images[0].frame.minX(), WeatherPanelRoot::padding);
    EXPECT_NEAR(images[0].frame.midY(), l.settingsLink.midY(), 0.5) << "centred on the row";

    // A picture with no pixels, or no address for the appearance: the text again.
    values.mark = std::make_shared<const platform::CapturedImage>();
    EXPECT_TRUE(showsMarkText(WeatherPanelRoot::layout(values, light, false, TemperatureUnit::celsius, measure, "en_US", "UTC")));
    const ThemeStyle dark(TaskbarTheme::windows11, platform::ColorScheme::dark);
    // Only the light address was set. The dark appearance gets no address at all; it does not fall
    // back to the light picture.
    EXPECT_EQ(WeatherPanelRoot::markAddress(values, dark), std::nullopt);
    // The light address is still set at this point, so the missing legal page alone is what takes
    // the mark away.
    values.legalPage.reset();
    EXPECT_EQ(WeatherPanelRoot::markAddress(values, light), std::nullopt) << "no link, no mark";
}

// The popup's own panel, whose mark is loaded over this machine's HTTP from a loopback server.
struct WeatherPanelTest : SimTest {
    // Members are built in the order they are declared and destroyed in reverse. The Qt
    // application therefore exists before the popup and panel, and the store, the weather and the
    // HTTP client are still there when the popup is destroyed.
    QApplication& qt = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    TaskbarWeather weather{mac.platform(), store, diagnostics};
    host::QtHttp http{mac.loop};
    LoopbackHttpServer server;
    // Not owned: the factory below hands the panel over to its caller and keeps just this pointer
    // for the tests to look through. It is null until the factory has run.
    WeatherPanel* panel = nullptr;
    std::unique_ptr<WeatherPopup> popup;
    InertBar bar;

    WeatherPanelTest() {
        // The desk is prepared before the popup is made: a screen for the bar, a current report,
        // an attribution whose two pictures live on the loopback server, and settings with the
        // weather switched on and a city chosen. Without the last two the status would have
        // nothing to load.
        bar.info.screen = mac.desktop.screens().front();
        mac.weather.script.current = {21.4, "cloud.fill", "Cloudy"};
        mac.weather.script.attribution = platform::WeatherAttribution{
            server.base() + "/mark-light.png", server.base() + "/mark-dark.png", "https://example.com/legal"};
        auto s = store.settings();
        s.weatherEnabled = true;
        s.weatherPlace = WeatherPlace{"Seoul", 37.5, 127};
        store.setSettings(s);
        // This copy differs from the simulated platform in its HTTP client alone. The popup and
        // the panel get the copy, so the mark's requests really travel to the loopback server,
        // while the weather object keeps using the simulated platform.
        platform::Platform platform = mac.platform();
        platform.http = &http;
        popup = std::make_unique<WeatherPopup>(platform, store, weather, [this, platform](WeatherPopup& shown) {
            auto made = std::make_unique<WeatherPanel>(platform, store, shown);
            panel = made.get();
            return made;
        });
    }
    // Closing happens in the destructor's body, while the bar is still alive. The bar is declared
    // after the popup, so it would otherwise be destroyed first, under a popup that may still be
    // open.
    ~WeatherPanelTest() override { popup->close(); }

    // Opens the popup with the report in; the mark is asked for then.
    const WeatherPanelLayout& open() {
        popup->show(bar);
        mac.loop.advance(1);
        return panel->view()->lastLayout();
    }
    // A load that failed has ended too, so a true result does not mean there is a picture. The
    // tests look at the layout for that.
    bool markLoadEnded() {
        return awaitOnMain(mac.loop, [&] { return popup->mark().phase() != RemoteImage::Phase::loading; });
    }
};

TEST_F(WeatherPanelTest, TheMarkIsLoadedFromItsAddressAndDrawnOnceLoadedWithItsTextStandingInMeanwhile) {
    server.script("/mark-light.png", {{200, sim::SimWeather::markPicture(false)}});
    // Opening advances the simulated loop but does not wait for the server's answer, so the layout
    // read here still has the text.
    EXPECT_TRUE(showsMarkText(open())) << "while it loads";
    ASSERT_TRUE(markLoadEnded());
    const WeatherPanelLayout& loaded = panel->view()->lastLayout();
    EXPECT_FALSE(showsMarkText(loaded));
    const auto images = loaded.content.itemsOf<ImageItem>();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].frame.height(), WeatherPanelRoot::markHeight);
    EXPECT_DOUBLE_EQ(images[0].frame.width(), 12.0 * 174 / 36);
    EXPECT_EQ(server.count("/mark-light.png"), 1);

    // Opened again, the picture is there at once, without asking again.
    popup->close();
    // Shown directly and not through open(), so the loop is not advanced in between: the picture
    // has to be in the very first layout. The unchanged request count shows it was kept from the
    // earlier opening.
    popup->show(bar);
    EXPECT_EQ(panel->view()->lastLayout().content.itemsOf<ImageItem>().size(), 1u);
    EXPECT_EQ(server.count("/mark-light.png"), 1);

    // The dark appearance loads its own mark.
    popup->close();
    server.script("/mark-dark.png", {{200, sim::SimWeather::markPicture(true)}});
    mac.setColorScheme(platform::ColorScheme::dark);
    popup->show(bar);
    // The light picture, although already loaded, must not stand in for the dark one. The text
    // returns until the second address has answered.
    EXPECT_TRUE(showsMarkText(panel->view()->lastLayout()));
    ASSERT_TRUE(markLoadEnded());
    EXPECT_EQ(panel->view()->lastLayout().content.itemsOf<ImageItem>().size(), 1u);
    EXPECT_EQ(server.count("/mark-dark.png"), 1);
}

TEST_F(WeatherPanelTest, AMarkThatFailsToLoadLeavesItsTextAndIsAskedForAgainAtTheNextOpening) {
    const struct {
        const char* what;
        LoopbackHttpServer::Answer answer;
    } cases[] = {
        {"not found", {404, "no such picture"}},
        {"the connection dropped", {200, "", LoopbackHttpServer::Answer::Fault::drop}},
        // Loaded, but nothing to draw: not asked for again.
        {"not a picture", {200, "<html>hello</html>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.script("/mark-light.png", {c.answer});
        // The server's count keeps growing from case to case, so each opening is measured against
        // the count just before it. The check asks for more than before, not for exactly one more,
        // so repeated requests within one opening are accepted.
        const int before = server.count("/mark-light.png");
        popup->close();
        open();
        ASSERT_TRUE(markLoadEnded());
        const int asked = server.count("/mark-light.png");
        EXPECT_GT(asked, before) << "asked for at this opening";
        // Redrawing on the failure asks for nothing more while the popup stays open.
        mac.loop.advance(1);
        // The condition is never true, so the wait runs to its limit of 0.2 and gives a stray
        // request time to reach the server before the count is compared.
        awaitOnMain(mac.loop, [] { return false; }, 0.2);
        EXPECT_EQ(server.count("/mark-light.png"), asked);
        EXPECT_TRUE(showsMarkText(panel->view()->lastLayout()));
        EXPECT_TRUE(panel->view()->lastLayout().content.itemsOf<ImageItem>().empty());
    }
}

}  // namespace tamsel::test
