/*
 * Runs the program's coordinator with real taskbar bars on a simulated desk with two displays, and
 * follows user actions through to their effects. A test launches with its settings, sends pointer,
 * drag or settings input to a bar, and advances the simulated loop by hand. It then reads the
 * outcome from the desktop, the store or the bar's items. Window state reaches a button in two
 * delayed steps, a registry read and then a button refresh, so a test has to let both pass before
 * it expects a button to change.
 */
#include "platform/sim/SimMac.h"
#include "app/shell/AppCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/factory/ServiceFactory.h"
#include "app/taskbar/TaskbarBarFactory.h"
#include "app/taskbar/TaskbarDropView.h"
#include "app/tracking/AXHelpers.h"
#include "app/tracking/WindowRegistry.h"
#include "tests/app/taskbar/QtTestApp.h"
#include "tests/app/tracking/RegistrySettle.h"
#include "tests/support/SimFixture.h"

namespace tamsel {
namespace {

// Two displays side by side. Mail (501) is in front with "Inbox" on the first display and
// "Draft" on the second; Notes (502) has "Shopping" on the second. Two Spaces.
const char* const desk = R"({
  "displays": [
    {"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"id": 2, "uuid": "U2", "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}],
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app"},
    {"bundleID": "com.example.Notes", "name": "Notes", "path": "/Applications/Notes.app"}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "windows": [
      {"title": "Inbox", "frame": {"x": 100, "y": 80, "width": 800, "height": 600}},
      {"title": "Draft", "frame": {"x": 1600, "y": 100, "width": 700, "height": 500}}]},
    {"pid": 502, "bundleID": "com.example.Notes", "windows": [
      {"title": "Shopping", "frame": {"x": 1800, "y": 120, "width": 600, "height": 500}}]}
  ],
  "frontmost": 501
})";

// The program's services with the real bars.
struct BarServices : ServiceFactory {
    using ServiceFactory::ServiceFactory;
    // The one service replaced here: bars come from the real factory, which also receives the
    // accessibility permission held by the tracking services.
    std::unique_ptr<BarFactory> makeBarFactory() override {
        return std::make_unique<TaskbarBarFactory>(platform, tracking().permission());
    }
};

class Bars : public ::testing::Test {
protected:
    Bars() { qtTestApp(); }

    // The members below are built from this Mac or from each other, so their order matters. The
    // coordinator comes last and is destroyed first, while the services it uses still exist.
    sim::SimMac mac{test::scenario(desk)};
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    BarServices services{mac.platform(), diagnostics};
    std::unique_ptr<AppCoordinator> coordinator;

    // Starts the program with the settings already stored. Grouping is turned off so that each
    // window has a button of its own, which the lookups by window ID rely on; the edit runs
    // afterwards and may override that. A second launch builds the new coordinator before the old
    // one is released, so tests that launch twice call stop() in between.
    void launch(const std::function<void(TaskbarSettings&)>& edit = {}) {
        coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, services);
        TaskbarSettings s = coordinator->store().settings();
        s.grouping = GroupingMode::neverGroup;
        if (edit) edit(s);
        coordinator->store().setSettings(s);
        coordinator->start();
        settle();
    }
    // Edits a copy and stores it as a whole. The edit must not be empty, as it is called without a
    // check. Nothing is settled here: the tests read the bars straight afterwards, so bars have to
    // follow a settings change within the call.
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        TaskbarSettings s = coordinator->store().settings();
        edit(s);
        coordinator->store().setSettings(s);
    }
    // Lets a pending registry read run and apply, then the button refresh after it.
    void settle() {
        // The order matters: the refresh is due only after the registry has applied its read, so
        // advancing the delay first would leave the buttons stale.
        test::settleRegistry(mac);
        mac.loop.advance(ButtonRefresh::rebuildDelay);
    }
    TaskbarBar& bar(const std::string& displayID) {
        // The display must have a bar at this moment, since the result is dereferenced unchecked;
        // a bar of another type would make the cast throw std::bad_cast.
        return dynamic_cast<TaskbarBar&>(*coordinator->bars().bar(displayID));
    }
    std::string windowID(int32_t pid, const std::string& title) const {
        // Rebuilds the key from the process and the accessibility element of the window with this
        // title, so the window must exist on the simulated desktop.
        return windowKey(pid, mac.accessibility.windowElement(mac.desktop.windowTitled(pid, title)->serial));
    }
    // The titles of the window buttons a bar shows, in order.
    std::vector<std::string> windowButtons(const std::string& displayID) {
        std::vector<std::string> titles;
        for (const TaskbarItem& item : bar(displayID).items())
            if (item.kind == TaskbarItem::Kind::window) titles.push_back(item.title);
        // Sorting by title makes the comparisons depend on which windows a bar shows and not on
        // where it places them.
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    // Finds window buttons only; an application shown without a window has an item ID of another
    // form and gives no result here.
    std::optional<TaskbarItem> button(const std::string& displayID, int32_t pid, const std::string& title) {
        return bar(displayID).item(TaskbarItem::windowItemID(windowID(pid, title)));
    }
    // Presses and releases the pointer at the middle of the frame the part reported.
    void click(const std::string& displayID, const HitTarget& target, uint64_t flags = 0) {
        TaskbarBarController& controller = bar(displayID).controller();
        const auto frame = controller.model.frames.find(target);
        // A failed assertion leaves only this helper, so the calling test carries on without the
        // click having happened.
        ASSERT_NE(frame, controller.model.frames.end()) << target.id;
        const Point middle{frame->second.midX(), frame->second.midY()};
        // Press and release share one point, so this cannot turn into a drag. The modifier flags
        // travel with the release.
        controller.pointerDown(middle);
        controller.pointerUp(middle, flags);
    }
};

TEST_F(Bars, DisplayModeDecidesWhichDisplaysGetABarAndWhichBarIsMain) {
    struct Case {
        DisplayMode mode;
        std::vector<std::pair<std::string, bool>> bars;  // display id, main
    };
    const Case cases[] = {
        {DisplayMode::mainOnly, {{"U1", true}}},
        {DisplayMode::allDisplays, {{"U1", true}, {"U2", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.mode)));
        launch([&](TaskbarSettings& s) { s.displayMode = c.mode; });
        std::vector<std::pair<std::string, bool>> bars;
        for (const auto& [id, b] : coordinator->bars().byDisplay()) {
            bars.emplace_back(id, b->isMainBar());
            EXPECT_TRUE(bar(id).controller().panel().isVisible());
        }
        // The order counts as well: the bars have to be listed with U1 before U2.
        EXPECT_EQ(bars, c.bars);
        // Stopped before the next round's launch replaces this coordinator.
        coordinator->stop();
    }
}

TEST_F(Bars, TurningTheTaskbarOffRemovesEveryBarAndOnBringsThemBack) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    change([](TaskbarSettings& s) { s.showTaskbar = false; });
    EXPECT_TRUE(coordinator->bars().byDisplay().empty());
    change([](TaskbarSettings& s) { s.showTaskbar = true; });
    EXPECT_EQ(coordinator->bars().byDisplay().size(), 2u);
}

TEST_F(Bars, ThatDisplayFiltersWindowsOnlyWithTwoOrMoreBars) {
    const std::vector<std::string> all = {"Draft", "Inbox", "Shopping"};
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::mainOnly; });
    // The only bar lists Draft and Shopping too, although both stand on the second display;
    // otherwise no bar would show them.
    EXPECT_EQ(windowButtons("U1"), all);

    change([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    // The second display begins at x 1440. Inbox at 100 belongs to the first, Draft at 1600 and
    // Shopping at 1800 to the second.
    EXPECT_EQ(windowButtons("U1"), (std::vector<std::string>{"Inbox"}));
    EXPECT_EQ(windowButtons("U2"), (std::vector<std::string>{"Draft", "Shopping"}));

    change([](TaskbarSettings& s) { s.multiDisplayWindows = MultiDisplayWindows::allWindows; });
    EXPECT_EQ(windowButtons("U1"), all);
    EXPECT_EQ(windowButtons("U2"), all);
}

// The core loop: a click at the button's reported frame goes through the click policy to the
// window, the registry reads the process 0.12 s later and the button follows 0.05 s after that.
TEST_F(Bars, AClickMinimizesTheActiveWindowAndTheButtonFollowsTheRegistry) {
    launch();
    // The serial reads the window's true state from the desktop, while the button shows what the
    // registry last reported. The test compares the two as they drift apart and meet again.
    const auto inbox = mac.desktop.windowTitled(501, "Inbox")->serial;
    ASSERT_TRUE(button("U1", 501, "Inbox"));
    EXPECT_TRUE(button("U1", 501, "Inbox")->isActive);

    click("U1", HitTarget::item(button("U1", 501, "Inbox")->id));
    EXPECT_TRUE(mac.desktop.window(inbox)->minimized);
    // The window is already minimized, but no registry read has run, so the button still shows the
    // old state.
    EXPECT_FALSE(button("U1", 501, "Inbox")->windows.at(0).minimized);

    // One stage at a time: the delay makes the read due, the queues carry it out, and the loop
    // applies its result. The button must still be unchanged then, as its own refresh delay has
    // not passed.
    mac.loop.advance(WindowRegistry::coalescingDelay);
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    EXPECT_FALSE(button("U1", 501, "Inbox")->windows.at(0).minimized);
    mac.loop.advance(ButtonRefresh::rebuildDelay);
    EXPECT_TRUE(button("U1", 501, "Inbox")->windows.at(0).minimized);

    // A click on the minimized window brings it back.
    click("U1", HitTarget::item(button("U1", 501, "Inbox")->id));
    EXPECT_FALSE(mac.desktop.window(inbox)->minimized);
    settle();
    EXPECT_FALSE(button("U1", 501, "Inbox")->windows.at(0).minimized);
}

TEST_F(Bars, AClickOnAnInactiveWindowBringsItForward) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    click("U2", HitTarget::item(button("U2", 502, "Shopping")->id));
    mac.loop.advance(1.0);
    EXPECT_EQ(mac.desktop.frontmostPID(), 502);
    settle();
    EXPECT_TRUE(button("U2", 502, "Shopping")->isActive);
    // The active mark moves across bars: the other display's button loses it when Shopping comes
    // forward.
    EXPECT_FALSE(button("U1", 501, "Inbox")->isActive);
}

// Shift brings a running application forward and asks it for a new window 0.3 s later;
// without accessibility it is only launched.
TEST_F(Bars, ShiftClickOpensANewWindowOrOnlyLaunchesWithoutAccessibility) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    click("U2", HitTarget::item(button("U2", 502, "Shopping")->id), platform::EventFlag::shift);
    EXPECT_TRUE(mac.events.posted().empty());
    // Stops 0.01 s short of the delay to show that the application is already in front while no
    // key has been sent; the remaining 0.01 s below sends both.
    mac.loop.advance(ClickRouter::newWindowDelay - 0.01);
    EXPECT_EQ(mac.desktop.frontmostPID(), 502);
    EXPECT_TRUE(mac.events.posted().empty());
    mac.loop.advance(0.01);
    const auto posted = mac.events.posted();
    ASSERT_EQ(posted.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(posted[i].pid, 502);
        EXPECT_EQ(posted[i].event.type, i == 0 ? platform::EventType::keyDown : platform::EventType::keyUp);
        EXPECT_EQ(posted[i].event.keyCode, ClickRouter::newWindowKeyCode);
        // The key events carry command alone, not the shift held during the click.
        EXPECT_EQ(posted[i].event.flags, platform::EventFlag::command);
    }
    coordinator->stop();

    // Access is withdrawn between the two runs, so the second launch starts without it.
    mac.accessibility.setTrusted(false);
    launch();
    // Looked up by application here, because this run shows Notes under its application item and
    // not under a window's.
    const auto notes = bar("U1").item(TaskbarItem::appItemID("com.example.Notes"));
    ASSERT_TRUE(notes);
    // Counted before the click so that exactly one new request can be put down to it.
    const size_t opened = mac.workspace.requests().size();
    click("U1", HitTarget::item(notes->id), platform::EventFlag::shift);
    mac.loop.advance(1.0);
    EXPECT_EQ(mac.events.posted().size(), 2u);  // only the first run's
    const auto requests = mac.workspace.requests();
    ASSERT_EQ(requests.size(), opened + 1);
    EXPECT_EQ(requests.back().application, "/Applications/Notes.app");
    // False means that the request does not ask for a second instance of Notes, which is already
    // running.
    EXPECT_FALSE(requests.back().configuration.createsNewApplicationInstance);
}

TEST_F(Bars, TheQuickLookPanelGetsTheLastButtonOfEveryBarAndIsTheOnlyActiveOne) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    sim::SimApp service;
    service.pid = 900;
    service.bundleID = "com.apple.quicklook.QuickLookUIService";
    service.name = "QuickLookUIService";
    service.policy = platform::ActivationPolicy::accessory;
    mac.desktop.addRunning(service);
    sim::SimWindow panel;
    panel.title = "report.pdf";
    // The frame lies wholly on the first display, yet both bars are expected to show the button.
    panel.frame = Rect(300, 200, 800, 600);
    panel.layer = 3;
    panel.subrole = "Quick Look";
    const auto serial = mac.desktop.openWindow(900, panel);

    // The panel is found by polling, so a full interval has to pass before it appears, and again
    // below before it goes.
    mac.loop.advance(QuickLookPoll::interval);
    for (const char* id : {"U1", "U2"}) {
        const auto& items = bar(id).items();
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back().id, QuickLookPanel::itemID);
        EXPECT_EQ(items.back().appName, "Preview");
        const auto active = std::count_if(items.begin(), items.end(), [](const TaskbarItem& i) { return i.isActive; });
        // If the last button is active, it is the only one; if it is not, no button is. The loop
        // accepts either for U2, and the check after it requires an active one on U1.
        EXPECT_EQ(active, items.back().isActive ? 1 : 0);
    }
    EXPECT_TRUE(bar("U1").items().back().isActive);

    mac.desktop.closeWindow(serial);
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_NE(bar("U1").items().back().id, QuickLookPanel::itemID);
}

// Whether a bar keeps its band is the bar's own answer: one that hides itself keeps none, so
// windows are no longer fitted clear of it and the work area is the whole visible frame.
TEST_F(Bars, AnAutoHidingBarKeepsNoBand) {
    launch([](TaskbarSettings& s) { s.autoHide = true; });
    const DisplayArea main = coordinator->services().displays().areas().at(0);
    EXPECT_TRUE(bar("U1").autoHides());
    EXPECT_TRUE(coordinator->bars().taskbarZones().empty());
    // With no band to subtract, the work area equals the visible frame; switching the setting back
    // below restores the band, the zone and the fitter at once.
    EXPECT_EQ(coordinator->bars().workArea(main), main.visibleFrame);
    EXPECT_FALSE(coordinator->services().fitter().isEnabled());

    change([](TaskbarSettings& s) { s.autoHide = false; });
    EXPECT_FALSE(bar("U1").autoHides());
    EXPECT_EQ(coordinator->bars().taskbarZones().size(), 1u);
    EXPECT_NE(coordinator->bars().workArea(main), main.visibleFrame);
    EXPECT_TRUE(coordinator->services().fitter().isEnabled());
}

// The Start menu, the search and the focus-taskbar shortcut reach a bar through the seam.
TEST_F(Bars, TheSeamRevealsAnAutoHiddenBarAndFocusesItForTheKeyboard) {
    launch([](TaskbarSettings& s) { s.autoHide = true; });
    TaskbarBarSeam& primary = *coordinator->bars().primaryBar();
    TaskbarBarController& c = bar("U1").controller();
    // The pointer rests away from the bar so that it hides. It stays there for the whole test,
    // which is why the bar hides again a second after being revealed.
    mac.events.setPointer({700, 300});
    mac.loop.advance(1.0);
    ASSERT_TRUE(c.isHiddenByAutoHide);
    primary.revealFromAutoHide();
    EXPECT_FALSE(c.isHiddenByAutoHide);

    mac.loop.advance(1.0);
    ASSERT_TRUE(c.isHiddenByAutoHide);
    primary.focusForKeyboard();
    EXPECT_FALSE(c.isHiddenByAutoHide);
    EXPECT_TRUE(c.isKeyboardFocused);
    // Keyboard focus starts on the bar's first item and is shown through the same hovered value
    // that the pointer uses.
    EXPECT_EQ(c.model.hovered.get(), HitTarget::item(bar("U1").items().at(0).id));
}

// What a bar's drags and drops commit reaches the store and comes back to the bar.
TEST_F(Bars, APinDraggedAlongTheBarReordersTheStoredPins) {
    launch();
    coordinator->store().setPinned({{"com.example.Notes", "/Applications/Notes.app", "Notes"},
                                    {"com.example.Maps", "/Applications/Maps.app", "Maps"}});
    settle();
    TaskbarBarController& c = bar("U1").controller();
    const HitTarget maps = HitTarget::item(TaskbarItem::appItemID("com.example.Maps"));
    // Notes is pinned but also running with a window, so its place in the bar is held by the
    // window's button. Maps has no window and keeps its application item.
    const HitTarget shopping = HitTarget::item(TaskbarItem::windowItemID(windowID(502, "Shopping")));
    ASSERT_EQ(bar("U1").items().at(1).id, maps.id);
    const Rect from = c.model.frames.at(maps);
    const Point press{from.midX(), from.midY()};
    c.pointerDown(press);
    // One point inside the left edge of the Shopping button is far enough for Maps to take the
    // place before it.
    const Point over{c.model.frames.at(shopping).minX() + 1, press.y};
    c.pointerDragged(over);
    EXPECT_EQ(bar("U1").items().at(0).id, maps.id) << "the working order";
    // The release commits the order: the stored pins change from Notes, Maps to Maps, Notes, and
    // the dragging mark is cleared.
    c.pointerUp(over, 0);

    std::vector<std::string> pins;
    for (const PinnedApp& pin : coordinator->store().pinned()) pins.push_back(pin.bundleID);
    EXPECT_EQ(pins, (std::vector<std::string>{"com.example.Maps", "com.example.Notes"}));
    EXPECT_EQ(bar("U1").items().at(0).id, maps.id);
    EXPECT_EQ(c.model.draggingID.get(), std::nullopt);
}

TEST_F(Bars, TheEmptyBarDraggedNearerTheLeftSideMovesTheTaskbarThere) {
    launch();
    TaskbarBarController& c = bar("U1").controller();
    // Assumes free space to the left of Start; 40 points before its edge the press hits no button,
    // so the bar itself is dragged.
    const Point empty{c.model.frames.at(HitTarget::plain(HitTarget::Kind::start)).minX() - 40, 24};
    c.pointerDown(empty);
    // The target edge follows the pointer's place on the screen, not the drag point, which moves
    // only 10 points. At (160, 450) on a 1440 by 900 display the left side is 160 away, top and
    // bottom 450 and the right 1280.
    mac.events.setPointer({160, 450});
    c.pointerDragged({empty.x - 10, empty.y});
    c.pointerUp({empty.x - 10, empty.y}, 0);

    EXPECT_EQ(coordinator->store().settings().edge, TaskbarEdge::left);
    const auto& entries = diagnostics.log.entries;
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const auto& e) { return e.message == "taskbar dragged to left"; }));
    const Rect band = bar("U1").barFrame();
    EXPECT_EQ(band.minX(), 0);
    EXPECT_GT(band.height(), band.width());
}

TEST_F(Bars, AnAliasDroppedOnTheBarPinsTheBundleAndARestingFileBringsTheApplicationForwardOnce) {
    for (const char* name : {"Maps", "Books", "Calendar"})
        mac.files.addBundle({std::string("/Applications/") + name + ".app",
                             {{"CFBundleIdentifier", std::string("com.example.") + name}}});
    mac.files.createDirectory("/Users/tester/Desktop");
    mac.files.addAlias("/Users/tester/Desktop/Calendar alias", "/Applications/Calendar.app");
    launch();
    coordinator->store().setPinned({{"com.example.Maps", "/Applications/Maps.app", "Maps"},
                                    {"com.example.Books", "/Applications/Books.app", "Books"},
                                    {"com.example.Notes", "/Applications/Notes.app", "Notes"}});
    settle();
    TaskbarBarController& c = bar("U1").controller();
    TaskbarDropView& view = c.dropView();
    const HitTarget shopping = HitTarget::item(TaskbarItem::windowItemID(windowID(502, "Shopping")));
    const Rect books = c.model.frames.at(HitTarget::item(TaskbarItem::appItemID("com.example.Books")));
    const Rect notes = c.model.frames.at(shopping);
    // The drop lands halfway between the middles of the second and third pins, Books and Notes, so
    // the new pin gets index 2 and Notes moves to 3. The stored pin must name the bundle's path,
    // not the alias.
    EXPECT_TRUE(view.performDrop({{"/Users/tester/Desktop/Calendar alias"}, {(books.midX() + notes.midX()) / 2, 20}}));
    const std::vector<PinnedApp> pinned = coordinator->store().pinned();
    ASSERT_EQ(pinned.size(), 4u);
    EXPECT_EQ(pinned[2], (PinnedApp{"com.example.Calendar", "/Applications/Calendar.app", "Calendar"}));

    // Mail is put in front so that a later switch to Notes can only come from the resting drag.
    mac.desktop.activate(501);
    mac.loop.advance(1.0);
    // The new pin moved the buttons.
    const Rect moved = c.model.frames.at(shopping);
    EXPECT_GT(moved.minX(), notes.minX());
    const DraggingInfo resting{{"/Users/tester/report.txt"}, {moved.midX(), moved.midY()}};
    view.updateDrag(resting);
    mac.loop.advance(0.5);
    // The time is judged when the drag is updated. After 0.5 s this update is too early, and the
    // further second without an update brings nothing forward either.
    view.updateDrag(resting);
    mac.loop.advance(1.0);
    EXPECT_EQ(mac.desktop.frontmostPID(), 501) << "0.5 s";

    // Leaving the bar starts a new stay. Without it, the next update would count the 1.5 s already
    // passed since the first one.
    view.dragExited();
    view.updateDrag(resting);
    mac.loop.advance(0.7);
    view.updateDrag(resting);
    mac.loop.advance(1.0);
    EXPECT_EQ(mac.desktop.frontmostPID(), 502) << "0.7 s";
    mac.desktop.activate(501);
    mac.loop.advance(0.7);
    // This continues the same stay, which has already brought Notes forward once, so Mail remains
    // in front despite another 0.7 s.
    view.updateDrag(resting);
    mac.loop.advance(1.0);
    EXPECT_EQ(mac.desktop.frontmostPID(), 501) << "once per stay";
}

TEST_F(Bars, AFullScreenWindowOrdersItsDisplaysBarOut) {
    launch([](TaskbarSettings& s) { s.displayMode = DisplayMode::allDisplays; });
    const auto shopping = mac.desktop.windowTitled(502, "Shopping")->serial;
    // Notes comes to the front before its window goes full screen, as Mail was the frontmost
    // application at launch.
    mac.desktop.activate(502);
    mac.desktop.setFullScreen(shopping, true);
    mac.loop.advance(2.0);
    EXPECT_FALSE(bar("U2").controller().panel().isVisible());
    EXPECT_TRUE(bar("U2").controller().isHiddenForFullScreen);
    // Only the display with the full-screen window loses its bar; the first display's bar stays
    // visible.
    EXPECT_TRUE(bar("U1").controller().panel().isVisible());

    mac.desktop.setFullScreen(shopping, false);
    mac.loop.advance(3.0);
    EXPECT_TRUE(bar("U2").controller().panel().isVisible());
}

}  // namespace
}  // namespace tamsel
