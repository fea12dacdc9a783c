/*
 * Checks how a set of bars is made, ordered in and out and asked for its taken space on a
 * simulated Mac with two displays. One fixture drives the set directly: a test edits the stored
 * settings, calls the rebuild, full-screen or Space step itself, and compares the log that the
 * fakes and callbacks share, so the order of steps is part of the result. The last test starts the
 * whole coordinator and covers a display to see the same steps reach the popups.
 */
#include <gtest/gtest.h>

#include "app/shell/BarSet.h"
#include "app/shell/ShellServices.h"
#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

// Two displays side by side; the first is the main one.
const char* const desk = R"({
  "displays": [
    {"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"id": 2, "uuid": "U2", "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}]
})";

// Members are built from top to bottom and later ones hold references to earlier ones, so their
// order matters; the bar set comes last and is destroyed first.
struct Bars : ::testing::Test {
    sim::SimMac mac{scenario(desk)};
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    ShellServices services{mac.platform(), diagnostics, factory};
    QuietOwner owner;
    BarSet bars{mac.loop, services.store(), services.displays(), services.barFactory(), services.fullScreen(), owner};

    // The displays start before any rebuild, since the set reads them to place its bars. The three
    // callbacks do nothing but log a word, which makes their turn among the bar calls visible.
    Bars() {
        services.displays().start();
        bars.refreshButtons = [this] { factory.calls("refresh"); };
        bars.refitWindows = [this] { factory.calls("refit"); };
        bars.closePopupsForFullScreen = [this] { factory.calls("close popups"); };
    }
    // Edits a copy and stores it whole. To see bars made or removed, a test calls rebuildBars
    // afterwards.
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        TaskbarSettings s = services.store().settings();
        edit(s);
        services.store().setSettings(s);
    }
    // The display must have a bar at this moment, because the result is dereferenced at once.
    FakeBar& bar(const std::string& id) { return dynamic_cast<FakeBar&>(*bars.bar(id)); }
    std::vector<std::pair<std::string, bool>> shown() const {
        std::vector<std::pair<std::string, bool>> result;
        for (const auto& [id, bar] : bars.byDisplay()) result.emplace_back(id, bar->isMainBar());
        return result;
    }
    // Takes the log and leaves an empty one, so a later call reports only what happened since.
    std::vector<std::string> calls() { return std::exchange(factory.calls.log, {}); }
};

TEST_F(Bars, TheSettingsDecideWhichDisplaysGetABarAndWhichIsMain) {
    using Shown = std::vector<std::pair<std::string, bool>>;
    change([](TaskbarSettings& s) { s.displayMode = DisplayMode::mainOnly; });
    bars.rebuildBars();
    EXPECT_EQ(shown(), (Shown{{"U1", true}}));
    change([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    bars.rebuildBars();
    EXPECT_EQ(shown(), (Shown{{"U1", true}, {"U2", false}}));
    EXPECT_TRUE(bar("U2").front);

    change([](TaskbarSettings& s) { s.showTaskbar = false; });
    // Drops the lines of the two earlier rebuilds, so that the search below can only find what
    // this one logs.
    calls();
    bars.rebuildBars();
    EXPECT_TRUE(shown().empty());
    const auto log = calls();
    EXPECT_NE(std::find(log.begin(), log.end(), "bar out U2"), log.end());

    change([](TaskbarSettings& s) { s.showTaskbar = true; });
    // The settings ask for bars again here, so the empty set below comes from the suspension
    // alone. Lifting it is followed by a rebuild, which makes both bars anew.
    bars.setSuspended(true);
    bars.rebuildBars();
    EXPECT_TRUE(shown().empty()) << "after a crash loop the bars stay off";
    bars.setSuspended(false);
    bars.rebuildBars();
    EXPECT_EQ(shown().size(), 2u);
}

// A bar made on a display a full-screen window covers stands for a moment and goes at once.
TEST_F(Bars, ARebuildRefreshesTheButtonsAppliesFullScreenThenRefits) {
    // Set before the first rebuild, so the bar is made and brought to the front before the
    // full-screen step finds its display covered.
    factory.fullScreen->covered = {"U1"};
    bars.rebuildBars();
    EXPECT_EQ(calls(), (std::vector<std::string>{"bar made U1", "bar front U1", "refresh", "bar out U1", "close popups",
                                                  "refit"}));
    EXPECT_TRUE(bar("U1").isHiddenForFullScreen());
    bars.rebuildBars();
    EXPECT_EQ(calls(), (std::vector<std::string>{"refresh", "refit"})) << "a known bar is updated, not made again";
}

TEST_F(Bars, AFullScreenWindowTakesItsDisplaysBarAwayUntilItGoes) {
    change([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    // Nothing else in this fixture joins the full-screen watcher to the set, so the test connects
    // them itself.
    factory.fullScreen->onChange = [this] { bars.applyFullScreenState(); };
    bars.rebuildBars();
    calls();
    factory.fullScreen->cover({"U2"});
    EXPECT_EQ(calls(), (std::vector<std::string>{"bar out U2", "close popups"}));
    EXPECT_EQ(bars.taskbarZones().size(), 1u);
    // The same display covered again is no change: its bar is already out, so neither the bar nor
    // the popups are touched.
    factory.fullScreen->cover({"U2"});
    EXPECT_TRUE(calls().empty());
    factory.fullScreen->cover({});
    EXPECT_EQ(calls(), (std::vector<std::string>{"bar front U2"}));
    EXPECT_EQ(bars.taskbarZones().size(), 2u);
}

TEST_F(Bars, ASpaceChangeChecksTwiceAndBringsABarKeptToOneDesktopAlong) {
    change([](TaskbarSettings& s) { s.pinToDesktops = true; });
    bars.rebuildBars();
    // Plays a bar left behind on another Space. It is ordered out and then to the front, which
    // brings it along.
    bar("U1").onActiveSpace = false;
    calls();
    bars.activeSpaceDidChange();
    // The checks fall 0.12 s and 0.35 s after the change: 0.119 is too early, 0.001 more runs the
    // first, and 0.23 more the second.
    mac.loop.advance(0.119);
    EXPECT_TRUE(calls().empty());
    mac.loop.advance(0.001);
    EXPECT_EQ(calls(), (std::vector<std::string>{"full screen evaluate", "bar out U1", "bar front U1"}));
    mac.loop.advance(0.23);
    EXPECT_EQ(calls(), (std::vector<std::string>{"full screen evaluate", "bar out U1", "bar front U1"}));

    change([](TaskbarSettings& s) { s.pinToDesktops = false; });
    bars.activeSpaceDidChange();
    // Stopping comes after the checks were scheduled and before either is due; 0.35 s then passes
    // both moments.
    bars.stop();
    mac.loop.advance(0.35);
    EXPECT_TRUE(calls().empty()) << "stopped checks do not run";
}

// A bar keeps its band clear unless it hides itself; the decision is the bar's.
TEST_F(Bars, OnlyABarThatKeepsItsBandTakesItFromTheWorkAreaAndTheFitter) {
    change([](TaskbarSettings& s) { s.autoHide = true; });
    bars.rebuildBars();
    const DisplayArea main = services.displays().areas().at(0);
    const DisplayArea other = services.displays().areas().at(1);
    EXPECT_EQ(bars.workArea(other), other.visibleFrame) << "no bar there";
    EXPECT_EQ(bars.workArea(main).maxY(), main.visibleFrame.maxY() - 48) << "the setting alone hides nothing";
    EXPECT_EQ(bars.taskbarZones().size(), 1u);
    EXPECT_FALSE(bars.barsAutoHide());

    // No rebuild follows: the work area, the zones and barsAutoHide ask the bar afresh each time.
    bar("U1").hides = true;
    EXPECT_EQ(bars.workArea(main), main.visibleFrame);
    EXPECT_TRUE(bars.taskbarZones().empty());
    EXPECT_TRUE(bars.barsAutoHide());
}

TEST_F(Bars, ThePrimaryBarIsTheMainDisplaysMainBar) {
    EXPECT_EQ(bars.primaryBar(), nullptr);
    change([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    bars.rebuildBars();
    EXPECT_EQ(bars.primaryBar(), bars.bar("U1"));
    EXPECT_EQ(bars.barControllers(), (std::vector<TaskbarBarSeam*>{bars.bar("U1"), bars.bar("U2")}));
}

using Shell = LiveShell;

// Through the coordinator: the popups that stand against bars go with a covered bar.
TEST_F(Shell, AFullScreenWindowOrdersItsBarOutAndClosesThePopupsButNotTheStartMenu) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    activate(HitTarget::plain(HitTarget::Kind::start));
    coordinator->popups().search();
    coordinator->popups().calendar();
    factory.search->visible = true;
    // The fake bar knows a button's frame only once a test enters it, and the window list is shown
    // against that button.
    bar().frames[windowButton(501, "Inbox")] = Rect(100, 0, 48, 48);
    coordinator->popups().windowList().show(*bar().item(windowButton(501, "Inbox")), bar(), true, {});
    factory.popup(ServiceFactory::Popup::quickSettings).visible = true;
    factory.popup(ServiceFactory::Popup::calendar).visible = true;
    calls();

    // The second display is covered while the popups were opened from the first, so they close
    // whichever display is affected. Only the presence of the calls is checked, not their order.
    factory.fullScreen->cover({"U2"});
    const auto log = calls();
    for (const char* call : {"bar out U2", "window list hidden", "calendar closed", "quick settings closed", "search hidden"})
        EXPECT_NE(std::find(log.begin(), log.end(), call), log.end()) << call;
    EXPECT_TRUE(factory.startMenu->isVisible());
    EXPECT_TRUE(bar("U2").isHiddenForFullScreen());
    EXPECT_TRUE(bar("U1").front);
    EXPECT_EQ(coordinator->bars().taskbarZones().size(), 1u);

    factory.fullScreen->cover({});
    EXPECT_TRUE(bar("U2").front);
    EXPECT_FALSE(bar("U2").isHiddenForFullScreen());
}

}  // namespace
}  // namespace tamsel::test
