/*
 * Checks how WindowFitter keeps windows clear of a taskbar at the bottom of the screen. A test
 * schedules a fit for a window, moves the simulated clock past the delay, and compares the
 * window's frame and the position and size writes recorded for it. The zones callback supplies the
 * bar's place from the display coordinator, which therefore has to be started first. Between fits
 * the fitter keeps two things by window id, the fits still waiting and the frames that windows
 * refused to give up, and a reset clears both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tracking/AXHelpers.h"
#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/WindowFitter.h"
#include "app/tracking/WindowRegistry.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

// One 1440 × 900 display with the menu bar (24 pt) and the Dock on the left (60 pt): the
// visible frame is (60, 24, 1440 − 60, 900 − 24). A 48 pt bottom bar takes y 852 … 900.
const char* const desk = R"({
  "displays": [{"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}, "menuBarHeight": 24}],
  "dock": {"orientation": "left", "thickness": 60},
  "running": [{"pid": 501, "name": "Editor", "windows": [
    {"title": "Document", "frame": {"x": 200, "y": 100, "width": 800, "height": 500}},
    {"title": "Tall", "frame": {"x": 300, "y": 100, "width": 800, "height": 800}},
    {"title": "Short", "frame": {"x": 300, "y": 704, "width": 400, "height": 196}},
    {"title": "Stubborn", "frame": {"x": 400, "y": 100, "width": 800, "height": 800}, "minSize": {"width": 300, "height": 800}},
    {"title": "Covering", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"title": "Dialog", "frame": {"x": 500, "y": 400, "width": 400, "height": 500}, "subrole": "AXDialog"},
    {"title": "Movie", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}, "fullScreen": true},
    {"title": "Parked", "frame": {"x": 100, "y": 300, "width": 600, "height": 600}, "minimized": true}]}]
})";

constexpr double bar = 48;
// The frame of a zoomed window fills the visible frame down to y 900, so it reaches 48 pt into the
// bar.
const Rect zoomed(60, 24, 1380, 876);

// Members are constructed in this order, and the later ones are given the platform and the
// diagnostics declared before them.
struct Fitter : test::SimTest {
    test::Recorded recorded{mac};
    platform::Platform platform = mac.platform();
    DiagnosticsCenter diagnostics{platform};
    DisplayCoordinator displays{platform, diagnostics};
    WindowFitter fitter{platform, diagnostics};

    Fitter() : SimTest(desk) {
        displays.start();
        // The callback looks up the display's area whenever it is called, so a refresh of the
        // coordinator reaches the fitter without new wiring. The lookup with at(0) throws on an
        // empty list, so a display must be known by the time it is called.
        fitter.zones = [this] {
            return std::vector<TaskbarZone>{{displays.displays.at(0).area, TaskbarEdge::bottom, bar}};
        };
        fitter.isEnabled = true;
    }

    uint64_t serial(const std::string& title) const { return SimFixture::serial(501, title); }
    platform::AXUIElement element(const std::string& title) const { return SimFixture::element(501, title); }
    std::string id(const std::string& title) const { return windowKey(501, element(title)); }
    Rect frame(const std::string& title) const { return mac.desktop.window(serial(title))->frame; }
    void schedule(const std::string& title, double delay = 0.6) { fitter.schedule(id(title), element(title), delay); }
    // The frame writes made to one window, by attribute name.
    std::vector<std::string> writes(const std::string& title) const {
        // These are the writes attempted, in order; one that the application does not honour is
        // listed as well.
        std::vector<std::string> result;
        for (const auto& r : mac.accessibility.requests())
            if (r.window == serial(title) && (r.name == "AXPosition" || r.name == "AXSize")) result.push_back(r.name);
        return result;
    }
    // A true comparison adds 1, so this counts the entries with exactly this message.
    size_t keptLogs() const {
        size_t n = 0;
        for (const auto& e : diagnostics.log.entries) n += e.message == "window kept its size under the taskbar";
        return n;
    }
    // The button stays down until a second call passes false.
    void pressMouse(bool down) {
        platform::Event e;
        e.type = down ? platform::EventType::leftMouseDown : platform::EventType::leftMouseUp;
        e.location = {700, 10};
        mac.events.inject(e);
    }
};

}  // namespace

TEST_F(Fitter, AZoomedWindowIsShortened06SecondsAfterItsLastGeometryEvent) {
    // The coordinator's wiring: every geometry event of the registry schedules a fit in 0.6 s.
    AccessibilityPermission permission{platform, diagnostics};
    WindowRegistry registry{platform, permission};
    registry.onWindowGeometryEvent = [&](int32_t pid, const platform::AXUIElement& window) {
        // A window the registry has no id for is scheduled under the key built from its element,
        // so its event is not lost.
        fitter.schedule(registry.windowID(pid, window).value_or(windowKey(pid, window)), window, 0.6);
    };
    registry.start({501});
    advance(WindowRegistry::coalescingDelay);

    mac.desktop.zoom(serial("Document"));
    mac.loop.advance(0.3);
    // The detour to y 30 ends in the zoomed frame again but produces further events, which push
    // the fit from 0.6 s to 0.9 s.
    mac.desktop.moveWindow(serial("Document"), {60, 30});
    mac.desktop.moveWindow(serial("Document"), {60, 24});  // the last event, at 0.3 s
    // This is 0.89 s after the zoom, past the time the first event alone would have set.
    mac.loop.advance(0.59);
    EXPECT_EQ(frame("Document"), zoomed);
    mac.loop.advance(0.01);
    // The bar begins at 852, and 852 − 24 leaves a height of 828. Shortening is enough, so no
    // position is written.
    EXPECT_EQ(frame("Document"), Rect(60, 24, 1380, 828));
    EXPECT_EQ(writes("Document"), (std::vector<std::string>{"AXSize"}));
    EXPECT_EQ(keptLogs(), 0u);

    // Its own resize is a geometry event too; the window is clear now and stays as it is.
    mac.loop.advance(1.0);
    EXPECT_EQ(writes("Document"), (std::vector<std::string>{"AXSize"}));
}

TEST_F(Fitter, AWindowIntoTheBandIsShortenedOrMovedUpWhenTooShort) {
    schedule("Tall");
    schedule("Short");
    mac.loop.advance(0.6);
    // The window reached from 100 to 900; 852 − 100 leaves 752 pt, well above the 200 pt minimum,
    // so its top stays where it is.
    EXPECT_EQ(frame("Tall"), Rect(300, 100, 800, 752));
    EXPECT_EQ(writes("Tall"), (std::vector<std::string>{"AXSize"}));
    // 852 − 704 leaves less than 200 pt: the window moves up by the overlap instead.
    EXPECT_EQ(frame("Short"), Rect(300, 656, 400, 196));
    // Only 148 pt would have remained. The overlap is 900 − 852 = 48, which takes the top from 704
    // to 656 with the size unchanged.
    EXPECT_EQ(writes("Short"), (std::vector<std::string>{"AXPosition"}));
}

// Dialog, Movie and Parked all reach down to y 900 and are spared only for what they are. Document
// ends at y 600, above the bar, and needs nothing.
TEST_F(Fitter, DialogsFullScreenMinimizedAndClearWindowsAreNeverTouched) {
    for (const char* title : {"Dialog", "Movie", "Parked", "Document"}) schedule(title);
    mac.loop.advance(1.0);
    for (const char* title : {"Dialog", "Movie", "Parked", "Document"}) EXPECT_TRUE(writes(title).empty()) << title;
}

// A window with exactly the display's frame is taken as meant to cover it. With a menu bar that
// hides itself, an ordinary window can have that frame too, so it is fitted: 900 − 48 gives 852.
TEST_F(Fitter, AWindowCoveringTheDisplayIsLeftAloneUnlessTheMenuBarHidesItself) {
    schedule("Covering");
    mac.loop.advance(0.6);
    EXPECT_EQ(frame("Covering"), Rect(0, 0, 1440, 900));

    mac.setMenuBarAutohides(true, 0);
    // The zones read the coordinator's display, so it has to take in the new setting before the
    // next fit.
    displays.refresh(false);
    schedule("Covering");
    mac.loop.advance(0.6);
    EXPECT_EQ(frame("Covering"), Rect(0, 0, 1440, 852));
}

TEST_F(Fitter, RepeatedSchedulingRunsOnlyTheLastAndAHeldMouseButtonPostponesIt) {
    schedule("Tall");
    mac.loop.advance(0.3);
    schedule("Tall");
    mac.loop.advance(0.3);
    schedule("Tall");  // 0.6 s: the first one would have run now
    // Scheduling replaces the fit waiting for the same window, so three calls leave one.
    EXPECT_EQ(fitter.pendingCount(), 1u);
    mac.loop.advance(0.59);
    EXPECT_TRUE(writes("Tall").empty());

    pressMouse(true);
    mac.loop.advance(0.01);  // due at 1.2 s, postponed to 1.6 s, then 2.0 s
    // The clock is now at 1.8 s. The attempt at 1.6 s found the button still down and put the fit
    // off by another 0.4 s; it remains pending and is not dropped.
    mac.loop.advance(0.6);
    EXPECT_TRUE(writes("Tall").empty());
    EXPECT_EQ(fitter.pendingCount(), 1u);
    // Releasing the button does not start the fit; it runs at the time already set, 2.0 s.
    pressMouse(false);
    mac.loop.advance(0.19);  // 1.99 s
    EXPECT_TRUE(writes("Tall").empty());
    mac.loop.advance(0.01);
    EXPECT_EQ(writes("Tall"), (std::vector<std::string>{"AXSize"}));
}

TEST_F(Fitter, AWindowThatKeepsItsHeightIsLoggedOnceAndNotPushedAgainUntilItMoves) {
    // The application holds its height at 800 pt.
    schedule("Stubborn");
    mac.loop.advance(0.6);
    EXPECT_EQ(frame("Stubborn"), Rect(400, 100, 800, 800));
    EXPECT_EQ(keptLogs(), 1u);
    // The fitter asked for less height and read back the same 800 pt, so it remembers that frame
    // under the window's id.
    EXPECT_EQ(fitter.refused().at(id("Stubborn")), Rect(400, 100, 800, 800));

    // Still in the band, within 2 pt of the frame it kept: not pushed again.
    schedule("Stubborn");
    mac.loop.advance(0.6);
    // Both coordinates are off by exactly 2 pt, which still counts as the frame it kept. Without
    // this tolerance small shifts would bring repeated writes and log entries.
    mac.desktop.moveWindow(serial("Stubborn"), {402, 102});
    schedule("Stubborn");
    mac.loop.advance(0.6);
    EXPECT_EQ(writes("Stubborn"), (std::vector<std::string>{"AXSize"}));
    EXPECT_EQ(keptLogs(), 1u);

    // 3 pt away from the frame it kept, it is fitted (and refuses) again.
    mac.desktop.moveWindow(serial("Stubborn"), {400, 97});
    schedule("Stubborn");
    mac.loop.advance(0.6);
    // The top at 97 is 3 pt from the remembered 100, so the refusal no longer holds and a second
    // write is made.
    EXPECT_EQ(writes("Stubborn"), (std::vector<std::string>{"AXSize", "AXSize"}));
    EXPECT_EQ(keptLogs(), 2u);

    // A reset forgets the refusal.
    fitter.reset();
    // The window has not moved since its last refusal, so only the cleared memory explains the
    // third attempt below.
    EXPECT_TRUE(fitter.refused().empty());
    schedule("Stubborn");
    mac.loop.advance(0.6);
    EXPECT_EQ(keptLogs(), 3u);
}

TEST_F(Fitter, DisabledOrWithoutBarsScheduledFitsRunAndDoNothing) {
    fitter.isEnabled = false;
    schedule("Tall");
    mac.loop.advance(0.6);
    // Nothing is left waiting: unlike a fit met by a held mouse button, this one is not postponed.
    EXPECT_EQ(fitter.pendingCount(), 0u);
    EXPECT_TRUE(writes("Tall").empty());

    fitter.isEnabled = true;
    // An empty list of zones means no bar to avoid, so Tall stays as it is although the fitter is
    // enabled.
    fitter.zones = [] { return std::vector<TaskbarZone>{}; };
    schedule("Tall");
    mac.loop.advance(0.6);
    EXPECT_TRUE(writes("Tall").empty());
}

TEST_F(Fitter, ResetCancelsWaitingFits) {
    schedule("Tall");
    schedule("Short");
    fitter.reset();
    EXPECT_EQ(fitter.pendingCount(), 0u);
    // Without the reset both windows would have been written to at 0.6 s, Tall in size and Short
    // in position.
    mac.loop.advance(1.0);
    EXPECT_TRUE(writes("Tall").empty());
    EXPECT_TRUE(writes("Short").empty());
}
