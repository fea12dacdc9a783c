/*
 * Checks when the window list popup opens, switches, moves and closes, with simulated time,
 * pointer and clicks. The tests call hover, show, refresh and hide on the fixture's controller,
 * then read the result from shown(), from the model and from the log that the recording surface
 * fills. Work the controller puts off runs when a test calls advance or deliver, so a check made
 * before that sees the state of the same turn. Hover mode follows the pointer, while click mode
 * leaves it aside and listens for clicks.
 */
#include <gtest/gtest.h>

#include "tests/app/windows/WindowListFixture.h"

namespace tamsel::test {
namespace {

using Mode = WindowListModel::Mode;

struct WindowList : WindowListFixture {
    // The pointer rests on the Mail button and its popup opened in hover mode.
    void openMailByHover() {
        // The pointer goes onto the button first, because a hover popup closes by itself once the
        // pointer has been outside for a moment.
        pointAt({mailButton.midX(), mailButton.midY()});
        list.hover(button("app:mail", 2), bar, mailButton);
        advance(WindowListController::hoverDelay);
        // A failed ASSERT leaves just this helper, so the calling test would still run on.
        ASSERT_EQ(shown(), "app:mail");
    }
};

TEST_F(WindowList, PassingOverButtonsOpensNothingAndRestingOpens) {
    list.hover(button("app:mail", 2), bar, mailButton);
    advance(0.2);
    list.hover(button("app:notes", 1), bar, notesButton);
    // At the next check 0.4 seconds have passed since Mail was hovered but 0.2 since Notes, so a
    // wait that was not restarted would already have opened a popup.
    advance(0.2);
    EXPECT_EQ(shown(), std::nullopt) << "each hover restarts the wait";
    advance(0.1);
    EXPECT_EQ(shown(), "app:notes");
    EXPECT_FALSE(list.isClickMode());

    // The coordinator's cancel drops a pending show.
    list.hide();
    // With the popup hidden this hover has to wait again; over a showing hover popup it would
    // switch at once and leave nothing pending to cancel.
    list.hover(button("app:mail", 2), bar, mailButton);
    list.cancelPendingShow();
    advance(1);
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(WindowList, AShowingHoverPopupSwitchesAtOnce) {
    openMailByHover();
    list.hover(button("app:notes", 1), bar, notesButton);
    EXPECT_EQ(shown(), "app:notes");
}

TEST_F(WindowList, StaysWhilePointerCrossesTheGapAndClosesAfterMoreThanAMomentOutside) {
    openMailByHover();
    const Rect popup = surface->shownFrame;
    ASSERT_GT(popup.minY(), mailButton.maxY()) << "stands above the button";
    // Across the gap between button and popup, then into it.
    pointAt({mailButton.midX(), (mailButton.maxY() + popup.minY()) / 2});
    advance(1);
    pointAt({popup.midX(), popup.midY()});
    advance(1);
    EXPECT_EQ(shown(), "app:mail");

    // Away, and back before the moment has passed.
    pointAt({50, 500});
    advance(0.25);
    pointAt({popup.midX(), popup.midY()});
    // Counted together, 0.25 and 0.2 seconds would be enough to close, as the last part shows. The
    // popup stays since coming back starts the time outside afresh.
    advance(0.2);
    EXPECT_EQ(shown(), "app:mail");

    pointAt({50, 500});
    advance(0.25);
    EXPECT_EQ(shown(), "app:mail");
    advance(0.2);
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_FALSE(list.hasPendingShow());
}

TEST_F(WindowList, InsideTakesThePanelTheButtonAndTheBridgeBetween) {
    const Rect panel{600, 54, 240, 120};
    // The panel covers x 600 to 840 and y 54 to 174, the button x 700 to 744 and y 4 to 44, which
    // leaves a gap from y 44 to 54. A little slack is allowed around them: beside the panel x 595
    // is still inside, x 592 is not.
    const Rect anchor{700, 4, 44, 40};
    struct Case {
        const char* name;
        Point p;
        bool inside;
    } cases[] = {
        {"in the panel", {700, 100}, true},
        {"6 pt beside the panel", {595, 100}, true},
        {"7 pt beside the panel", {592, 100}, false},
        {"on the button", {720, 20}, true},
        {"8 pt below the button", {720, -3}, true},
        {"beside the button, under the panel: the bridge is as wide as the panel", {697.5, 20}, true},
        {"left of the bridge", {592, 20}, false},
        {"in the gap above the button", {720, 49}, true},
        {"in the gap beside the button, under the panel", {650, 49}, true},
        {"in the gap left of the panel", {592, 49}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowListController::isInside(c.p, panel, anchor), c.inside) << c.name;
}

TEST_F(WindowList, ClickModeIgnoresThePointerAndClosesOnAClickIntoAnotherApplication) {
    auto& pid = mac.processInfo.pid;
    list.show(button("app:mail", 2), bar, true, mailButton);
    deliver(mac);
    pointAt({50, 500});
    advance(2);
    EXPECT_EQ(shown(), "app:mail") << "no pointer poll in click mode";

    // A click into the shell's own panels is not seen by the global monitor.
    mac.events.click({100, 100}, pid);
    advance(0.1);
    EXPECT_EQ(shown(), "app:mail");

    mac.events.click({100, 100}, 777);
    advance(0.1);
    EXPECT_EQ(shown(), std::nullopt);

    // The right button too, and the monitor is gone with the popup.
    list.show(button("app:mail", 2), bar, true, mailButton);
    mac.events.click({100, 100}, 777, 1);
    advance(0.1);
    EXPECT_EQ(shown(), std::nullopt);
    list.show(button("app:mail", 2), bar, false, mailButton);
    // In hover mode the pointer has to rest on the button, or the popup could close for that
    // reason and hide what the click does.
    pointAt({mailButton.midX(), mailButton.midY()});
    mac.events.click({100, 100}, 777);
    advance(0.1);
    EXPECT_EQ(shown(), "app:mail") << "a hover-mode popup ignores clicks";
}

TEST_F(WindowList, HoveringAnotherButtonOverAClickModePopupSwitchesToHoverModeAfterTheWait) {
    list.show(button("app:mail", 2), bar, true, mailButton);
    deliver(mac);
    pointAt({notesButton.midX(), notesButton.midY()});
    list.hover(button("app:notes", 1), bar, notesButton);
    // A click-mode popup does not switch at once as a hover popup does; the new button has to be
    // hovered for the full wait.
    EXPECT_EQ(shown(), "app:mail");
    advance(0.3);
    EXPECT_EQ(shown(), "app:notes");
    EXPECT_FALSE(list.isClickMode());
    // The click monitor stays until the popup hides.
    mac.events.click({100, 100}, 777);
    advance(0.1);
    // isClickMode is false by now, yet the click still closes: the popup began in click mode and
    // was not hidden in between.
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(WindowList, RefreshFollowsTheRebuiltButton) {
    struct Case {
        const char* name;
        Mode mode;
        int windowsBefore;
        std::optional<TaskbarItem> rebuilt;
        bool staysShown;
        bool placedAgain;
    };
    TaskbarItem retitled = button("app:mail", 0);
    retitled.title = "Mail (offline)";
    const Case cases[] = {
        {"the same button", Mode::list, 2, button("app:mail", 2), true, false},
        {"one window closed", Mode::list, 2, button("app:mail", 1), true, true},
        {"the last window of a list closed", Mode::list, 1, button("app:mail", 0), false, false},
        {"the last window of thumbnails closed", Mode::thumbnails, 1, button("app:mail", 0), false, false},
        {"a tooltip retitled", Mode::tooltip, 0, retitled, true, true},
        {"the button gone", Mode::list, 2, std::nullopt, false, false},
        {"another button", Mode::list, 2, button("app:notes", 2), false, false},
    };
    for (const Case& c : cases) {
        // An empty prepare keeps show from changing the mode that the next line sets.
        list.prepare = [](const TaskbarItem&) {};
        list.model().mode = c.mode;
        list.show(button("app:mail", c.windowsBefore), bar, true, mailButton);
        deliver(mac);
        log.clear();
        list.refresh(c.rebuilt);
        EXPECT_EQ(shown().has_value(), c.staysShown) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "placed") == 1, c.placedAgain) << c.name;
        if (c.staysShown) {
            EXPECT_EQ(list.model().item, c.rebuilt) << c.name;
        }
        // Each case starts from a hidden popup, since a show over a visible one with another mode
        // first hides it for a turn.
        list.hide();
    }
}

TEST_F(WindowList, AShowThatChangesTheModeHidesForOneTurnThenShowsAtTheNewSize) {
    list.prepare = [this](const TaskbarItem& item) {
        // Mail without windows gives a tooltip of 80 x 28, a button with windows gives thumbnails
        // of 440 x 160, so the second show changes both mode and size.
        list.model().mode = item.windows.empty() ? Mode::tooltip : Mode::thumbnails;
        surface->content = item.windows.empty() ? Size{80, 28} : Size{440, 160};
    };
    list.show(button("app:mail", 0), bar, false, mailButton);
    deliver(mac);
    log.clear();
    list.show(button("app:notes", 2), bar, false, notesButton);
    EXPECT_EQ(log, std::vector<std::string>{"out"});
    deliver(mac);
    EXPECT_EQ(log, (std::vector<std::string>{"out", "placed", "front"}));
    EXPECT_EQ(surface->shownFrame.width(), 440);

    // The same mode: placed at once and again one turn later.
    log.clear();
    list.show(button("app:mail", 3), bar, false, mailButton);
    EXPECT_EQ(log, (std::vector<std::string>{"placed", "front"}));
    deliver(mac);
    EXPECT_EQ(log, (std::vector<std::string>{"placed", "front", "placed", "front"}));
}

TEST_F(WindowList, PlacesAboveTheButtonInsideTheScreenAndStaysWhereItIsOnceTheBarIsGone) {
    list.show(button("app:mail", 2), bar, true, mailButton);
    deliver(mac);
    const Rect placed = surface->shownFrame;
    EXPECT_EQ(placed.size, surface->content);
    EXPECT_DOUBLE_EQ(placed.midX(), mailButton.midX());
    EXPECT_DOUBLE_EQ(placed.minY(), 48 + WindowListController::gap);
    // The content may take what lies between the gap above the bar and the margin under the
    // top of the visible frame, and the screen's width within the margins.
    EXPECT_EQ(surface->room, (Size{1512 - 2 * WindowListController::margin,
                                   958 - WindowListController::margin - 48 - WindowListController::gap}));

    bars.clear();
    // The new size would give another frame if place still acted; with no live bar it leaves the
    // popup where it was.
    surface->content = {300, 300};
    list.place();
    EXPECT_EQ(surface->shownFrame, placed);
}

TEST(WindowListRoom, TheRoomBesideEachEdgeEndsAtTheGapAndTheMargin) {
    // Along the bar a margin of 4 is lost at both ends, so 1512 gives 1504 and 958 gives 950.
    // Across it the gap of 6 lies at the bar and one margin at the far side: 1512 - 4 - 60 - 6 =
    // 1442 beside the left bar.
    const Rect screen{0, 0, 1512, 958};
    struct Case {
        const char* name;
        TaskbarEdge edge;
        Rect bar;
        Size room;
    } cases[] = {
        {"bottom", TaskbarEdge::bottom, {0, 0, 1512, 48}, {1504, 958 - 4 - 48 - 6}},
        {"top", TaskbarEdge::top, {0, 910, 1512, 48}, {1504, 910 - 6 - 4}},
        {"left", TaskbarEdge::left, {0, 0, 60, 958}, {1512 - 4 - 60 - 6, 950}},
        {"right", TaskbarEdge::right, {1452, 0, 60, 958}, {1452 - 6 - 4, 950}},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowListController::room(c.edge, c.bar, screen), c.room) << c.name;
}

TEST_F(WindowList, MiddleAndRightClicksActOnTheWindowUnderThePointer) {
    std::vector<std::string> closed;
    list.model().onClose = [&](const std::string& id) { closed.push_back(id); };
    list.model().windowMenu = [](const std::string& id) {
        platform::Menu menu;
        platform::MenuItem close;
        close.title = "Close " + id;
        menu.items.push_back(close);
        return std::optional<platform::Menu>(menu);
    };
    list.show(button("app:mail", 2), bar, true, mailButton);
    deliver(mac);

    surface->onMiddleClick();
    EXPECT_TRUE(closed.empty()) << "nothing under the pointer";
    EXPECT_EQ(surface->menuForRightClick(), std::nullopt);

    // The recording surface has no rows to point at, so the test sets the hovered window itself.
    // The surface's hooks read it at the moment of the click.
    list.model().hoveredWindowID = "w2";
    surface->onMiddleClick();
    EXPECT_EQ(closed, std::vector<std::string>{"w2"});
    EXPECT_EQ(shown(), "app:mail") << "the popup stays and follows the rebuilt button";
    const auto menu = surface->menuForRightClick();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items.front().title, "Close w2");
    surface->onMenuClosed();
    EXPECT_EQ(shown(), std::nullopt);
}

TEST_F(WindowList, HideForgetsTheThumbnailsAndKeepsTheRest) {
    list.prepare = [this](const TaskbarItem&) {
        list.model().mode = Mode::list;
        list.model().hint = WindowListModel::ThumbnailHint::needsPermission;
        list.model().privateWindowIDs = {"w1"};
        list.model().thumbnails["w2"] = {};
    };
    list.show(button("app:mail", 2), bar, false, mailButton);
    list.hide();
    EXPECT_TRUE(list.model().thumbnails.empty());
    EXPECT_EQ(list.model().hint, WindowListModel::ThumbnailHint::needsPermission);
    EXPECT_EQ(list.model().privateWindowIDs, std::set<std::string>{"w1"});
    // The item outlives the popup, so a set item does not mean that something is shown.
    EXPECT_EQ(list.model().item->id, "app:mail");
    EXPECT_EQ(shown(), std::nullopt);
}

}  // namespace
}  // namespace tamsel::test
