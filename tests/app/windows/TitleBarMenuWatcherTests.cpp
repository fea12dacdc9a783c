/*
 * Checks that a right click on another application's title bar opens the window menu and that
 * other right clicks pass through. The watcher decides at the mouse-down: a click it takes is
 * reported through onMenu and neither half reaches the application, while for a click it leaves
 * alone both halves must arrive. The tests therefore look at two things, the recorded menus and
 * the events the application received. Settings such as isEnabled are followed by a call to
 * start(), which puts the tap in place or removes it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/windows/TitleBarMenuWatcher.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

using platform::Event;
using platform::EventType;
namespace EventFlag = platform::EventFlag;

// Viewer (30) has "Main" at (100, 100, 600 x 400) in front; its close button is centred 14 pt
// below the top, so its title strip is 28 pt.
struct TitleBarDesk : SimFixture {
    DiagnosticsCenter diagnostics{mac.platform()};
    TitleBarMenuWatcher watcher{mac.platform(), diagnostics};
    std::vector<std::pair<int32_t, Point>> menus;
    bool busy = false;

    TitleBarDesk() {
        addApp(30, "Viewer", {window("Main", {100, 100, 600, 400})});
        mac.desktop.startFrontmost(30);
        mac.record();
        // The callbacks are connected before start(), so they are in place when the first event
        // can arrive. The busy flag is read through the callback, so a test can change it at any
        // later moment.
        watcher.isBusy = [this] { return busy; };
        watcher.onMenu = [this](const platform::AXUIElement& w, int32_t pid, Point p) {
            // The window handed over must be the one under the pointer; the position and process
            // alone would not show a wrong element.
            EXPECT_EQ(w, element(pid, "Main"));
            menus.emplace_back(pid, p);
        };
        watcher.isEnabled = true;
        watcher.start(false);
    }
    void change(const std::function<void(sim::SimWindow&)>& edit) { mac.desktop.updateWindow(serial(30, "Main"), edit); }
    void rightClick(Point p, uint64_t flags = 0) {
        Event down;
        down.type = EventType::rightMouseDown;
        down.location = p;
        down.buttonNumber = 1;
        down.flags = flags;
        Event up = down;
        up.type = EventType::rightMouseUp;
        mac.events.inject(down);
        mac.events.inject(up);
        deliver();
    }
    int reached(EventType type) {
        const auto got = mac.events.received(30);
        return static_cast<int>(std::count_if(got.begin(), got.end(), [type](const Event& e) { return e.type == type; }));
    }
};

// The desk itself is not a test class, so a test can also create further desks of its own, as the
// table of passing clicks does.
struct TitleBar : ::testing::Test, TitleBarDesk {};

TEST_F(TitleBar, AClickInTheStripOpensTheMenuAndNoHalfReachesTheApplication) {
    // The window's top is at 100 and the strip is 28 pt high, so it ends at 128. The clicks at 110
    // and 125 are inside it, 10 and 25 pt down.
    rightClick({400, 110});  // on the title text
    rightClick({165, 125});  // on the window between the buttons and the title
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0], (std::pair<int32_t, Point>{30, {400, 110}}));
    EXPECT_EQ(reached(EventType::rightMouseDown) + reached(EventType::rightMouseUp), 0);

    rightClick({400, 130});
    EXPECT_EQ(menus.size(), 2u) << "30 pt down is below the strip";
    EXPECT_EQ(reached(EventType::rightMouseDown), 1);
    EXPECT_EQ(reached(EventType::rightMouseUp), 1);
}

TEST_F(TitleBar, ClicksThatAreNotOnAnotherApplicationsStandardTitleBarPass) {
    struct Case {
        const char* name;
        std::function<void(TitleBarDesk&)> arrange;
        // The default position is a click that would open the menu. A case that gives no position
        // therefore passes only because of what its arrange step changed.
        Point at{400, 110};
        uint64_t flags = 0;
    };
    const Case cases[] = {
        {"shift", {}, {400, 110}, EventFlag::shift},
        {"control", {}, {400, 110}, EventFlag::control},
        {"option", {}, {400, 110}, EventFlag::option},
        {"command", {}, {400, 110}, EventFlag::command},
        {"own window", [](TitleBarDesk& t) { t.mac.processInfo.pid = 30; }},
        {"full screen", [](TitleBarDesk& t) { t.change([](sim::SimWindow& w) { w.fullScreen = true; }); }},
        {"dialog", [](TitleBarDesk& t) { t.change([](sim::SimWindow& w) { w.subrole = "AXDialog"; }); }},
        {"excluded application", [](TitleBarDesk& t) { t.watcher.excludedApps = [] { return std::set<std::string>{"com.example.Viewer"}; }; }},
        {"toolbar button", [](TitleBarDesk& t) { t.change([](sim::SimWindow& w) { w.toolbarButtons = 1; }); }, {670, 110}},
        {"close button", {}, {114, 114}},
        {"keyboard move under way", [](TitleBarDesk& t) { t.busy = true; }},
        {"narrow strip", [](TitleBarDesk& t) { t.change([](sim::SimWindow& w) { w.titleButtonCenter = 8; }); }, {400, 123}},
    };
    for (const Case& c : cases) {
        // A fresh desk for each case keeps one case's changes, such as a dialog subrole or an
        // excluded application, from making the next one pass by accident.
        TitleBarDesk t;
        // The modifier and close button cases have nothing to arrange, and calling an empty
        // std::function would throw.
        if (c.arrange) c.arrange(t);
        t.rightClick(c.at, c.flags);
        EXPECT_TRUE(t.menus.empty()) << c.name;
        EXPECT_EQ(t.reached(EventType::rightMouseDown), 1) << c.name;
        EXPECT_EQ(t.reached(EventType::rightMouseUp), 1) << c.name;
    }
}

TEST_F(TitleBar, AButtonFarDownWidensTheStripToSixty) {
    // Twice the button's centre would be 80 pt, but the strip stops at 60. The click at 155 is 55
    // pt down and opens the menu; the one at 161 is 61 pt down and does not.
    change([](sim::SimWindow& w) { w.titleButtonCenter = 40; });
    rightClick({400, 155});
    rightClick({400, 161});
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].second, (Point{400, 155}));
}

TEST_F(TitleBar, ALostMouseUpDoesNotCostTheNextClickItsOwn) {
    Event down;
    down.type = EventType::rightMouseDown;
    down.location = {400, 110};
    down.buttonNumber = 1;
    mac.events.inject(down);
    // The mouse-down is swallowed and its mouse-up never comes, which leaves the watcher still
    // expecting one. The next click starts with its own mouse-down, 200 pt below the top, and that
    // must clear the expectation.
    deliver();
    EXPECT_EQ(menus.size(), 1u);
    rightClick({400, 300});
    EXPECT_EQ(reached(EventType::rightMouseUp), 1) << "the unrelated click keeps its mouse-up";
}

TEST_F(TitleBar, SwitchingOffRemovesTheTapAndARefusedTapIsLogged) {
    watcher.isEnabled = false;
    watcher.start(true);
    EXPECT_FALSE(watcher.hasTap());
    rightClick({400, 110});
    EXPECT_TRUE(menus.empty());

    // A refused tap leaves the watcher enabled but without a tap, and the log entry is the visible
    // sign of it.
    mac.events.setTapsRefused(true);
    watcher.isEnabled = true;
    watcher.start(false);
    EXPECT_FALSE(watcher.hasTap());
    EXPECT_EQ(diagnostics.log.entries.back().message, "window menu: event tap refused");
}

}  // namespace
}  // namespace tamsel::test
