/*
 * Drives the weather popup with a simulated platform, a stub bar and a surface that records its
 * frame and how often it was built. The fixture scripts the weather report and turns weather on
 * for a place; the tests then show and close the popup, advance the simulated clock and read back
 * frames, request counts, event monitors and workspace requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tray/TaskbarWeather.h"
#include "app/tray/WeatherPopup.h"
#include "core/ScreenGeometry.h"
#include "tests/support/InertBar.h"
#include "tests/support/PopupFixture.h"

using namespace tamsel;

namespace {

// A bottom bar whose weather button reported its frame, or nothing.
struct WeatherBar : test::InertBar {
    // Resetting this makes the bar report no frame for the weather button, and the popup is then
    // expected to stand against the panel's frame instead.
    std::optional<Rect> button = Rect(1200, 4, 90, 40);
    std::optional<Rect> screenFrame(const HitTarget& target) const override {
        if (target == HitTarget::plain(HitTarget::Kind::weather)) return button;
        return std::nullopt;
    }
};

struct WeatherPopupTest : test::PopupTest {
    TaskbarWeather weather{mac.platform(), store, diagnostics};
    WeatherPopup popup{mac.platform(), store, weather, recordingSurfaces<WeatherPopup>({300, 200})};
    WeatherBar bar;

    // The members exist before this body runs, so the settings reach a weather model and a popup
    // that are already built.
    WeatherPopupTest() {
        bar.info.screen = mac.desktop.screens().front();
        mac.weather.script.current = {21.4, "cloud.fill", "Cloudy"};
        mac.weather.script.attribution = platform::WeatherAttribution{std::nullopt, std::nullopt, "https://example.com/legal"};
        auto s = store.settings();
        s.weatherEnabled = true;
        s.weatherPlace = WeatherPlace{"Seoul", 37.5, 127};
        store.setSettings(s);
    }
};

}  // namespace

TEST_F(WeatherPopupTest, OpensAgainstTheButtonFreshEachTimeAndTogglesClosed) {
    popup.show(bar);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(surface->built, 1);
    const Rect screen = bar.info.screen.visibleFrame;
    // From the button's left edge at 1200 a popup 300 wide would reach 1500; the check after this
    // one keeps it 6 inside the screen's visible frame.
    EXPECT_EQ(surface->frame, ScreenGeometry::popupFrame({300, 200}, *bar.button, PopupAlignment::start(0),
                                                         TaskbarEdge::bottom, bar.panelFrame(), screen, 8, 6));
    EXPECT_LE(surface->frame.maxX(), screen.maxX() - 6) << "near the right end it moves left";
    popup.show(bar);
    EXPECT_FALSE(popup.isVisible());

    bar.button.reset();
    popup.show(bar);
    EXPECT_EQ(surface->built, 2);
    EXPECT_EQ(surface->frame, ScreenGeometry::popupFrame({300, 200}, bar.panelFrame(), PopupAlignment::start(0),
                                                         TaskbarEdge::bottom, bar.panelFrame(), screen, 8, 6));
}

TEST_F(WeatherPopupTest, OpeningFetchesOnlyAMissingOrStaleReport) {
    popup.show(bar);
    advance(1);
    EXPECT_EQ(mac.weather.requests, 1);
    popup.close();
    // The second opening comes about 601 seconds after the first and the third about 2402, so the
    // age limit for a report lies between 10 and 40 minutes.
    advance(600);
    popup.show(bar);
    popup.close();
    advance(1);
    EXPECT_EQ(mac.weather.requests, 1) << "10 minutes old";
    advance(1800);
    popup.show(bar);
    advance(1);
    EXPECT_EQ(mac.weather.requests, 2) << "40 minutes old";
}

TEST_F(WeatherPopupTest, AClickInAnotherApplicationClosesItAndSettingsClosesFirst) {
    addApp(30, "Other", {test::window("Doc", Rect(100, 100, 400, 300))});
    const size_t monitors = mac.events.monitorCount();
    popup.show(bar);
    mac.events.click({200, 200});
    deliver();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(mac.events.monitorCount(), monitors);

    popup.show(bar);
    // Starts as true so that the test also fails if the handler is never called.
    bool openedWhileVisible = true;
    popup.onSettings = [&] { openedWhileVisible = popup.isVisible(); };
    popup.openSettings();
    EXPECT_FALSE(openedWhileVisible);
    popup.onSettings = nullptr;
    popup.show(bar);
    popup.openSettings();
    EXPECT_FALSE(popup.isVisible()) << "without a handler it only closes";
}

TEST_F(WeatherPopupTest, TheLegalLinkOpensThePageAndTheClickStaysOpen) {
    mac.record();
    popup.show(bar);
    // The legal page comes with the report, so the fetch needs time to finish before the link can
    // be read.
    advance(1);
    ASSERT_EQ(weather.legalPage(), "https://example.com/legal");
    popup.openLegalPage();
    EXPECT_TRUE(popup.isVisible());
    const auto requests = mac.workspace.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].urls, std::vector<std::string>{"https://example.com/legal"});
}
