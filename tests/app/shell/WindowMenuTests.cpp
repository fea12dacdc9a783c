/*
 * Drives the window menu, the arrangements and closing through the live coordinator on a simulated
 * desktop. A test either takes the built menu and inspects its items, or opens the title bar menu
 * with an answer prepared beforehand. Effects are then read back from the list of calls, the
 * accessibility requests or the desktop itself. Window changes need settle(), deliver() or
 * advance() before their results are checked, and the list of calls is read once beforehand where
 * earlier entries would disturb the result.
 */
#include <gtest/gtest.h>

#include "app/windows/WindowAdjuster.h"
#include "platform/KeyCodes.h"
#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

using platform::AXAttributeValue;
using platform::AXValue;
using platform::MenuItem;

// Mail's "Inbox" (100, 80, 800 x 600) is in front on the first of two displays; "Sent" and
// Notes' "Shopping" lie behind it.
struct WindowMenuTest : LiveShell {
    platform::Menu menuOf(int32_t pid, const std::string& title) {
        return coordinator->windowMenu().showWindowMenu(element(pid, title), pid);
    }
    // The title must belong to an existing window of that process, because the lookup result is
    // dereferenced without a check.
    platform::AXUIElement element(int32_t pid, const std::string& title) const {
        return mac.accessibility.windowElement(mac.desktop.windowTitled(pid, title)->serial);
    }
    Rect workArea(const std::string& uuid = "U1") {
        for (const DisplayArea& area : coordinator->services().displays().areas())
            if (area.id == uuid) return coordinator->bars().workArea(area);
        // An unknown display marks the test as failed but does not stop it, since a fatal
        // assertion cannot be used in a function that returns a value. The caller goes on with an
        // empty rectangle.
        ADD_FAILURE() << "no display " << uuid;
        return {};
    }
    void setFrame(int32_t pid, const std::string& title, const Rect& frame) {
        const auto e = element(pid, title);
        mac.accessibility.setAttributeValue(e, "AXSize", AXAttributeValue::value(AXValue::size(frame.size)));
        mac.accessibility.setAttributeValue(e, "AXPosition", AXAttributeValue::value(AXValue::point(frame.origin)));
    }
    // The enabled flags of Restore, Move, Size, Minimize, Maximize and Close, and the bold one.
    static std::string states(const platform::Menu& menu) {
        // Gives, for example, "Restore- Move+ ", with "*" after the sign of a bold item and a
        // space after each entry, the last one included. A missing item ends the walk at once, so
        // the result is then just "no Size" without the states found before it.
        std::string line;
        for (const char* title : {"Restore", "Move", "Size", "Minimize", "Maximize", "Close"}) {
            const MenuItem* item = menu.find({title});
            if (!item) return std::string("no ") + title;
            line += std::string(title) + (item->enabled ? "+" : "-") + (item->boldTitle ? "* " : " ");
        }
        return line;
    }
    static std::string frameText(const Rect& r) {
        // The casts cut off fractions, so frames that differ by less than a point can give the
        // same text.
        return std::to_string(int(r.minX())) + "," + std::to_string(int(r.minY())) + " " + std::to_string(int(r.width())) +
               "x" + std::to_string(int(r.height()));
    }
};

TEST_F(WindowMenuTest, ANormalWindowOffersEverythingButRestoreAndTheOtherDisplay) {
    launch();
    const platform::Menu menu = menuOf(501, "Inbox");
    EXPECT_EQ(states(menu), "Restore- Move+ Size+ Minimize+ Maximize+* Close+ ");
    std::vector<std::string> titles, keys;
    for (const MenuItem& item : menu.items) {
        // Separators become "-" so that titles and keys stay the same length and can be compared
        // position by position.
        titles.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
        keys.push_back(item.representedObject);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Restore", "Move", "Size", "Minimize", "Maximize", "Move to Display", "-", "Close"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"r", "m", "s", "n", "x", "", "", "c"}));
    const MenuItem* displays = menu.find({"Move to Display"});
    ASSERT_EQ(displays->submenu.size(), 2u);
    EXPECT_EQ(displays->submenu[0].title, "Display 1");
    EXPECT_FALSE(displays->submenu[0].enabled) << "the window's own display";
    EXPECT_TRUE(displays->submenu[1].enabled);

    // With the second display gone there is nowhere to move the window to, so the whole item must
    // go, not just its submenu entries.
    mac.desktop.unplugDisplay(2);
    advance(mac, 1);
    EXPECT_FALSE(menuOf(501, "Inbox").find({"Move to Display"})) << "one display: no submenu";
}

TEST_F(WindowMenuTest, AWindowFillingItsWorkAreaOffersRestoreInBold) {
    launch();
    const Rect area = workArea();
    // Six points stay free on the left and on the right, at full height. The window still counts
    // as filling its work area, so the test covers the tolerance and not only an exact match.
    setFrame(501, "Inbox", {area.minX() + 6, area.minY(), area.width() - 12, area.height()});
    settle();
    EXPECT_EQ(states(menuOf(501, "Inbox")), "Restore+* Move- Size- Minimize+ Maximize- Close+ ")
        << "restorable through its zoom button";
    // Empties the list of calls, so that a "set frame" found below can only come from Restore.
    calls();
    mac.accessibility.record();
    // The answer has to be in place before the menu opens, because the choice is made while the
    // menu is showing.
    mac.menus.choose({"Restore"});
    coordinator->windowMenu().showTitleBarWindowMenu(element(501, "Inbox"), 501, {300, 90});
    deliver(mac);
    EXPECT_TRUE(calls({"set frame"}).empty());
    bool pressedZoom = false;
    for (const auto& r : mac.accessibility.requests()) pressedZoom = pressedZoom || r.name == "AXPress";
    EXPECT_TRUE(pressedZoom) << "no restore frame: the application's own zoom";

    // Filling its work area again, now with a frame from before.
    setFrame(501, "Inbox", {area.minX() + 6, area.minY(), area.width() - 12, area.height()});
    settle();
    const std::string id = windowID(501, "Inbox");
    // With a remembered frame under the window's id, Restore sets that frame directly instead of
    // pressing the zoom button.
    coordinator->front().restoreFrames()[id] = {100, 80, 800, 600};
    mac.menus.choose({"Restore"});
    coordinator->windowMenu().showTitleBarWindowMenu(element(501, "Inbox"), 501, {300, 90});
    deliver(mac);
    EXPECT_EQ(calls({"set frame"}), std::vector<std::string>{"set frame " + id + " 100,80 800x600"});
    EXPECT_FALSE(coordinator->front().restoreFrames().contains(id)) << "the entry is used up";
}

TEST_F(WindowMenuTest, AMinimizedWindowComesBackFirstAndSizesAMomentLater) {
    launch();
    mac.desktop.setMinimized(mac.desktop.windowTitled(501, "Sent")->serial, true);
    settle();
    const std::string id = windowID(501, "Sent");
    const platform::Menu menu = menuOf(501, "Sent");
    EXPECT_EQ(states(menu), "Restore+* Move+ Size+ Minimize- Maximize+ Close+ ");
    calls();
    // Calling the handler directly runs the command without opening a menu. The window is
    // activated at once, but sizing must wait until it is back on screen, so the adjuster is still
    // idle here and busy 0.45 s later.
    menu.find({"Size"})->handler();
    EXPECT_EQ(calls({"activate window"}), std::vector<std::string>{"activate window " + id});
    EXPECT_FALSE(factory.adjuster->isAdjusting());
    advance(mac, 0.45);
    EXPECT_TRUE(factory.adjuster->isAdjusting());
}

TEST_F(WindowMenuTest, AnImmovableWindowCannotMoveOrChangeDisplay) {
    launch();
    // The menu is built right after this change with no settle() in between, so it has to ask for
    // the window's current state.
    mac.desktop.updateWindow(mac.desktop.windowTitled(501, "Inbox")->serial, [](sim::SimWindow& w) { w.movable = false; });
    const platform::Menu menu = menuOf(501, "Inbox");
    EXPECT_FALSE(menu.find({"Move"})->enabled);
    for (const MenuItem& item : menu.find({"Move to Display"})->submenu) EXPECT_FALSE(item.enabled) << item.title;
}

TEST_F(WindowMenuTest, TheTitleBarMenuRaisesTheWindowAndXChoosesMaximize) {
    launch();
    mac.accessibility.record();
    // Runs while the menu is open. It returns no item, so Maximize can only be chosen by the key
    // press, which matches the item's key "x".
    mac.menus.script([this](const platform::Menu&) -> const MenuItem* {
        mac.events.pressKey(*platform::KeyCodes::keyCode('x'));
        deliver(mac);
        return nullptr;
    });
    coordinator->windowMenu().showTitleBarWindowMenu(element(502, "Shopping"), 502, {400, 130});
    deliver(mac);
    ASSERT_EQ(mac.menus.shown.size(), 1u);
    EXPECT_EQ(mac.menus.shown[0].location, (Point{400, 900 - 130})) << "at the click, in screen coordinates";
    std::vector<std::string> asked;
    for (const auto& r : mac.accessibility.requests()) asked.push_back(r.name);
    // Only the first three requests are compared: the window is made main and raised before its
    // application comes to the front. Whatever Maximize asks for afterwards does not matter here.
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 3),
              (std::vector<std::string>{"AXMain", "AXRaise", "AXFrontmost"}));
    EXPECT_EQ(calls({"set frame"}),
              std::vector<std::string>{"set frame " + windowID(502, "Shopping") + " " + frameText(workArea())});
    // Maximizing has to remember the earlier frame, or a later Restore would have nothing to
    // return to.
    EXPECT_TRUE(coordinator->front().restoreFrames().contains(windowID(502, "Shopping")));
}

// A click on either display (the second one is taller than the main one) opens the menu there:
// flipped into screen coordinates with the main display's height.
TEST_F(WindowMenuTest, TheTitleBarMenuOpensAtTheClickOnEitherDisplay) {
    launch();
    // The second click lies below the main display's 900 points and gives 900 - 1000 = -100. A
    // negative result is right here and must not be clamped; flipping with the taller display's
    // own height would put the menu in the wrong place.
    for (const Point click : {Point{400, 130}, Point{2000, 1000}}) {
        // Each pass needs its own dismissal in place before the menu opens.
        mac.menus.dismiss();
        coordinator->windowMenu().showTitleBarWindowMenu(element(502, "Shopping"), 502, click);
        ASSERT_FALSE(mac.menus.shown.empty());
        EXPECT_EQ(mac.menus.shown.back().location, (Point{click.x, 900 - click.y})) << click.x;
    }
}

TEST_F(WindowMenuTest, CascadeGivesTheBackMostWindowTheFirstFrame) {
    launch();
    DisplayArea first = coordinator->services().displays().areas().front();
    const auto windows = coordinator->front().arrangeableWindows(first);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows.front().record.id, windowID(501, "Inbox")) << "front-most first";
    // The windows are listed front-most first but the cascade is filled from the back: frame 0
    // goes to windows[2] and frame 2 to windows[0]. The front-most window thus ends up last in the
    // cascade.
    const std::vector<Rect> cascade = frames(WindowArrangement::cascade, 3, workArea());
    coordinator->front().arrangeWindows(WindowArrangement::cascade, first);
    const auto lines = calls({"set frame"});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "set frame " + windows[2].record.id + " " + frameText(cascade[0]));
    EXPECT_EQ(lines[2], "set frame " + windows[0].record.id + " " + frameText(cascade[2]));

    LayoutTemplate two;
    // Two columns with one cell each make two places for three windows. Unlike the cascade, a
    // layout starts with the front-most window, so the back-most one gets no place.
    two.columns = {{1, 1}, {1, 1}};
    coordinator->front().applyLayout(two, first);
    const auto placed = calls({"set frame"});
    ASSERT_EQ(placed.size(), 2u) << "the third window is left alone";
    EXPECT_TRUE(placed[0].starts_with("set frame " + windows[0].record.id));
}

TEST_F(WindowMenuTest, CloseBeepsWhenTheWindowHasNoCloseButton) {
    launch();
    mac.desktop.updateWindow(mac.desktop.windowTitled(502, "Shopping")->serial,
                             [](sim::SimWindow& w) { w.hasCloseButton = false; });
    const platform::Menu menu = menuOf(502, "Shopping");
    EXPECT_FALSE(menu.find({"Close"})->enabled);
    // Goes past the disabled menu item and closes directly, since a close request can also arrive
    // without the menu. The beep is then the only answer.
    coordinator->front().closeWindow({element(502, "Shopping"), 502, std::nullopt, false});
    EXPECT_EQ(mac.beeper.beeps, 1);
    coordinator->front().closeWindow({element(501, "Inbox"), 501, std::nullopt, false});
    settle();
    EXPECT_FALSE(mac.desktop.windowTitled(501, "Inbox"));
    // Still one beep, so closing a window that has its button stays silent.
    EXPECT_EQ(mac.beeper.beeps, 1);
}

}  // namespace
}  // namespace tamsel::test
