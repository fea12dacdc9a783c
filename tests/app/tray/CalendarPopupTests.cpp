/*
 * Drives a calendar popup against a simulated desktop and checks when it opens and closes, where
 * it stands, and what its two links do. The fixture keeps three things in step: the taskbar edge
 * in the settings store, the frames the fake bar reports, and the visible frame both are measured
 * from. Tests call show() as a clock activation would, then read the recorded surface, the
 * simulated accessibility and workspace requests, and the beep count. Since show() toggles, each
 * test has to know whether the popup is open before calling it again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/tray/CalendarPopup.h"
#include "platform/sim/SimControlCenter.h"
#include "tests/support/InertBar.h"
#include "tests/support/PopupFixture.h"

using namespace tamsel;

namespace {

// A bar with a panel frame of its own whose clock reported its frame, or nothing.
struct ClockBar : test::InertBar {
    Rect panel;
    std::optional<Rect> clock;
    Rect panelFrame() const override { return panel; }
    std::optional<Rect> screenFrame(const HitTarget& target) const override {
        // Only the plain clock target has a frame here; any other target gets nothing, just as the
        // clock does once its frame is reset.
        if (target == HitTarget::plain(HitTarget::Kind::clock)) return clock;
        return std::nullopt;
    }
};

struct CalendarPopupTest : test::PopupTest {
    CalendarPopup popup{mac.platform(), store, recordingSurfaces<CalendarPopup>({280, 300})};
    ClockBar bar;
    Rect visible;

    CalendarPopupTest() {
        bar.info.screen = mac.desktop.screens().front();
        visible = bar.info.screen.visibleFrame;
        placeBar(TaskbarEdge::bottom);
    }

    // A 48 pt bar on that edge of the visible frame, its clock at the far end.
    void placeBar(TaskbarEdge edge) {
        // The edge goes into the store and the frames into the bar; changing one without the other
        // would leave the popup placed for a bar that is elsewhere.
        auto s = store.settings();
        s.edge = edge;
        store.setSettings(s);
        switch (edge) {
            case TaskbarEdge::bottom:
                bar.panel = Rect(visible.minX(), visible.minY(), visible.width(), 48);
                // The clock ends 10 pt short of the visible frame (-100 + 90), so the popup can
                // line up with it without reaching the 6 pt margin. Y grows upwards: the bottom
                // bar starts at minY.
                bar.clock = Rect(visible.maxX() - 100, visible.minY() + 4, 90, 40);
                break;
            case TaskbarEdge::top:
                bar.panel = Rect(visible.minX(), visible.maxY() - 48, visible.width(), 48);
                bar.clock = Rect(visible.maxX() - 100, visible.maxY() - 44, 90, 40);
                break;
            case TaskbarEdge::left:
                bar.panel = Rect(visible.minX(), visible.minY(), 60, visible.height());
                bar.clock = Rect(visible.minX() + 4, visible.minY() + 10, 52, 40);
                break;
            case TaskbarEdge::right:
                bar.panel = Rect(visible.maxX() - 60, visible.minY(), 60, visible.height());
                bar.clock = Rect(visible.maxX() - 56, visible.minY() + 10, 52, 40);
                break;
        }
    }

    int32_t addControlCenter(bool refusesPress = false) {
        return addApp(sim::simControlCenter(900, Rect(1200, 0, 80, 24), refusesPress));
    }
};

}  // namespace

TEST_F(CalendarPopupTest, TheClockTogglesItOpenFreshAndClosed) {
    popup.show(bar);
    ASSERT_TRUE(popup.isVisible());
    popup.show(bar);
    EXPECT_FALSE(popup.isVisible()) << "the second activation closes, it does not reopen";
    popup.show(bar);
    // Three activations so far: open, close, open. Only the openings count, hence 2.
    EXPECT_EQ(surface->built, 2) << "each opening builds the content afresh";

    // Another display's clock closes it; the next activation opens it there.
    ClockBar other = bar;
    // Panel, clock and visible frame all move right by one width. If the visible frame stayed
    // behind, the popup would be held inside the first display and the check on minX would fail.
    other.panel = bar.panel.offsetBy(visible.width(), 0);
    other.clock = bar.clock->offsetBy(visible.width(), 0);
    other.info.screen.visibleFrame = visible.offsetBy(visible.width(), 0);
    popup.show(other);
    EXPECT_FALSE(popup.isVisible());
    popup.show(other);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_GT(surface->frame.minX(), visible.maxX());

    popup.close();
    popup.close();
    EXPECT_FALSE(popup.isVisible()) << "closing a hidden popup is harmless";
}

TEST_F(CalendarPopupTest, StandsBesideTheBarLinedUpWithTheClock) {
    const Size size{280, 300};
    struct Case {
        const char* name;
        TaskbarEdge edge;
        bool clockReported;
    };
    const Case cases[] = {
        {"bottom", TaskbarEdge::bottom, true},
        {"top", TaskbarEdge::top, true},
        {"left", TaskbarEdge::left, true},
        {"right", TaskbarEdge::right, true},
        {"bottom, no clock frame", TaskbarEdge::bottom, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placing the bar assigns the clock frame again, so it has to come before the reset below,
        // which would otherwise be undone.
        placeBar(c.edge);
        if (!c.clockReported) bar.clock.reset();
        popup.show(bar);
        const Rect f = surface->frame;
        EXPECT_EQ(f.size, size);
        // Without a clock frame the whole panel is the anchor. Its right end is visible.maxX(), so
        // the expected right edge becomes visible.maxX() - 6; with the clock it is visible.maxX()
        // - 10.
        const Rect anchor = bar.clock.value_or(bar.panel);
        switch (c.edge) {
            case TaskbarEdge::bottom:
                EXPECT_EQ(f.minY(), bar.panel.maxY() + 8);
                EXPECT_EQ(f.maxX(), std::min(anchor.maxX(), visible.maxX() - 6));
                break;
            case TaskbarEdge::top: EXPECT_EQ(f.maxY(), bar.panel.minY() - 8); break;
            case TaskbarEdge::left:
                EXPECT_EQ(f.minX(), bar.panel.maxX() + 8);
                EXPECT_EQ(f.minY(), anchor.minY());
                break;
            case TaskbarEdge::right:
                EXPECT_EQ(f.maxX(), bar.panel.minX() - 8);
                EXPECT_EQ(f.minY(), anchor.minY());
                break;
        }
        // The popup must be closed before the next case, or that show() would close it instead of
        // placing it on the new edge.
        popup.close();
    }
    // A clock at the very end of the visible frame: moved in to stay 6 pt inside.
    placeBar(TaskbarEdge::bottom);
    bar.clock = Rect(visible.maxX() - 40, visible.minY() + 4, 40, 40);
    popup.show(bar);
    EXPECT_EQ(surface->frame.maxX(), visible.maxX() - 6);
}

TEST_F(CalendarPopupTest, AMouseDownInAnotherApplicationClosesItOneOnItDoesNot) {
    addApp(30, "Other", {test::window("Doc", Rect(100, 100, 400, 300))});
    // Counted before opening, so the comparison after closing shows that no event monitor is left
    // behind.
    const size_t monitors = mac.events.monitorCount();
    popup.show(bar);
    // Both presses land on the same point, so it is the process the press belongs to, not its
    // position, that keeps the popup open here.
    mac.events.click({200, 200}, mac.desktop.programPID());
    deliver();
    EXPECT_TRUE(popup.isVisible()) << "a press on the popup itself";
    mac.events.click({200, 200}, 0, 1);
    deliver();
    EXPECT_FALSE(popup.isVisible()) << "a right press in another application";
    EXPECT_EQ(mac.events.monitorCount(), monitors);

    // Without a monitor only the clock closes it.
    mac.events.setGlobalMonitorsRefused(true);
    popup.show(bar);
    mac.events.click({200, 200});
    deliver();
    EXPECT_TRUE(popup.isVisible());
    popup.show(bar);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(CalendarPopupTest, NotificationsPressesControlCentersClockElseBeeps) {
    mac.record();
    const int32_t pid = addControlCenter();
    popup.show(bar);
    popup.showNotifications();
    EXPECT_EQ(mac.beeper.beeps, 0);
    const auto requests = mac.accessibility.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].pid, pid);
    EXPECT_EQ(requests[0].name, "AXPress");
    EXPECT_EQ(requests[0].menuBarExtra, 0u);
    EXPECT_TRUE(popup.isVisible()) << "the link leaves the popup open";

    // Each fault on a Control Center of its own.
    struct Case {
        const char* name;
        std::function<void(int32_t pid)> fault;
    };
    const Case faults[] = {
        {"not running", [&](int32_t cc) { mac.desktop.quit(cc); }},
        {"hung", [&](int32_t cc) { mac.desktop.setHung(cc, true); }},
        {"no clock item",
         [&](int32_t cc) {
             sim::SimMenuBarExtra wifi;
             wifi.identifier = "com.apple.menuextra.wifi";
             wifi.frame = Rect(1100, 0, 30, 24);
             mac.desktop.setMenuBarExtras(cc, std::vector<sim::SimMenuBarExtra>{wifi});
         }},
        {"no extras menu bar", [&](int32_t cc) { mac.desktop.setMenuBarExtras(cc, std::nullopt); }},
        {"press refused",
         [&](int32_t cc) { mac.desktop.setMenuBarExtras(cc, sim::simControlCenter(cc, Rect(1200, 0, 80, 24), true).menuBarExtras); }},
        {"no trust", [&](int32_t) { mac.accessibility.setTrusted(false); }},
    };
    // Each case quits the previous Control Center and starts one with the next pid, 901 for the
    // first, so a fault set on one process can't leak into the next. Trust is not tied to a pid
    // and is therefore restored every round. After "not running" the quit meets a process that is
    // already gone.
    int32_t next = pid;
    for (const Case& c : faults) {
        SCOPED_TRACE(c.name);
        mac.accessibility.setTrusted(true);
        mac.desktop.quit(next);
        next += 1;
        addApp(sim::simControlCenter(next, Rect(1200, 0, 80, 24)));
        c.fault(next);
        // Baselines are taken after the fault is set, because requests and beeps add up over the
        // cases.
        const size_t asked = mac.accessibility.requests().size();
        const int beeps = mac.beeper.beeps;
        const double before = mac.loop.uptime();
        popup.showNotifications();
        EXPECT_EQ(mac.beeper.beeps, beeps + 1);
        // The bound holds for every fault, not just the hung one; 1e-9 absorbs floating-point
        // rounding.
        EXPECT_LE(mac.loop.uptime() - before, 0.4 + 1e-9) << "a hung Control Center is given up after 0.4 s";
        EXPECT_TRUE(popup.isVisible());
        if (std::string(c.name) == "no trust") {
            EXPECT_EQ(mac.accessibility.requests().size(), asked) << "no other process touched";
        }
    }
}

TEST_F(CalendarPopupTest, OpenCalendarOpensTheCalendarApplicationWhenInstalled) {
    mac.record();
    popup.show(bar);
    popup.openCalendar();
    EXPECT_TRUE(mac.workspace.requests().empty()) << "not installed: nothing";

    sim::InstalledApp calendar;
    calendar.bundleID = "com.apple.iCal";
    calendar.name = "Calendar";
    calendar.path = "/System/Applications/Calendar.app";
    mac.desktop.install(calendar);
    // The popup is still open from the first attempt, so no second show() is needed; it would
    // close it.
    popup.openCalendar();
    const auto requests = mac.workspace.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, sim::SimWorkspace::Request::Kind::application);
    EXPECT_EQ(requests[0].application, "/System/Applications/Calendar.app");
    EXPECT_TRUE(popup.isVisible());
    // Covers both calls: unlike the notifications link, a missing Calendar application makes no
    // sound.
    EXPECT_EQ(mac.beeper.beeps, 0);
}
