/*
 * Plays pointer presses, moves and releases into one bar and checks the model and the delegate
 * calls that come out. A button drag reorders model.items, or moves a drop marker, while the
 * pointer moves, and the delegate hears of the outcome at release. A drag that begins on an empty
 * place reports a new screen edge while the pointer still moves. Points passed to the bar are in
 * its own coordinates, whereas the edge follows the screen pointer set with pointAt, so the edge
 * tests set both.
 */
#include "tests/app/taskbar/BarFixture.h"

namespace tamsel::test {
namespace {

using HK = HitTarget::Kind;

class ButtonDragging : public BarTest {
protected:
    // Presses a button and drags it along the bar to `to` (the cross position stays).
    void drag(const std::string& id, double to) {
        const Point from = centre(id);
        bar->pointerDown(from);
        const bool vertical = bar->model.isVertical;
        bar->pointerDragged(vertical ? Point{from.x, to} : Point{to, from.y});
    }
    // Lifts the pointer at the press point, not where the drag ended, so the committed result has
    // to come from the moves before it. It dereferences pressStart, so a press must still be
    // pending.
    void release() { bar->pointerUp(*bar->pressStart, 0); }
};

TEST_F(ButtonDragging, SixPointsArePressSixPointOneAreDrag) {
    makeBar({runningItem("a"), runningItem("b")});
    const Point a = centre("app:a");
    bar->pointerDown(a);
    bar->pointerDragged({a.x + 6, a.y});
    // Distance counts from the press point, not from the previous move: these two points are about
    // 8.5 apart, yet each is exactly 6 from the press and starts nothing.
    bar->pointerDragged({a.x, a.y - 6});
    EXPECT_FALSE(bar->isDragging);
    EXPECT_EQ(bar->model.draggingID.get(), std::nullopt);
    bar->pointerDragged({a.x + 6.01, a.y});
    EXPECT_TRUE(bar->isDragging);
    EXPECT_EQ(bar->model.draggingID.get(), "app:a");
    bar->pointerUp({a.x + 6.01, a.y}, 0);
    EXPECT_EQ(bar->model.draggingID.get(), std::nullopt);
    EXPECT_EQ(takeCalls().back(), "commitButtonDrag app:a app:a,app:b") << "a drag performs no click";
}

TEST_F(ButtonDragging, ALockedBarDragsNothingButStillClicks) {
    change([](TaskbarSettings& s) { s.locked = true; });
    makeBar({runningItem("a"), runningItem("b")});
    // 20 points past b's middle would swap the two on an unlocked bar, where one point past is
    // enough.
    drag("app:a", centre("app:b").x + 20);
    EXPECT_FALSE(bar->isDragging);
    EXPECT_EQ(itemIDs(), (std::vector<std::string>{"app:a", "app:b"}));
    bar->pointerUp(centre("app:a"), 0);

    const Point empty{frameOf(HitTarget::plain(HK::start)).minX() - 40, 24};
    // The screen pointer rests on the left edge, so an unlocked bar dragged 100 points would
    // report left.
    pointAt({0, 500});
    bar->pointerDown(empty);
    bar->pointerDragged({empty.x, empty.y - 100});
    EXPECT_FALSE(bar->isMovingBar);
    bar->pointerUp(empty, 0);
    for (const auto& call : takeCalls()) EXPECT_EQ(call.find("taskbarDraggedToEdge"), std::string::npos) << call;

    bar->pointerDown(centre("app:b"));
    bar->pointerUp(centre("app:b"), 0);
    EXPECT_EQ(takeCalls().back(), "activate app:b 0");
}

TEST_F(ButtonDragging, AButtonTakesItsPlaceUnderThePointerAlongEitherAxis) {
    for (const TaskbarEdge edge : {TaskbarEdge::bottom, TaskbarEdge::left}) {
        change([&](TaskbarSettings& s) { s.edge = edge; });
        makeBar({runningItem("a"), runningItem("b"), runningItem("c")});
        const bool vertical = edge == TaskbarEdge::left;
        // Reads the frame anew on each call, because a swap moves the buttons.
        auto along = [&](const std::string& id, double offset) {
            const Point c = centre(id);
            return (vertical ? c.y : c.x) + offset;
        };

        drag("app:a", along("app:b", -1));
        EXPECT_EQ(itemIDs(), (std::vector<std::string>{"app:a", "app:b", "app:c"})) << "short of b's middle";
        bar->pointerDragged(vertical ? Point{centre("app:a").x, along("app:b", 1)} : Point{along("app:b", 1), 20});
        EXPECT_EQ(itemIDs(), (std::vector<std::string>{"app:b", "app:a", "app:c"})) << "past b's middle";
        const double beyond = along("app:c", 500);
        bar->pointerDragged(vertical ? Point{centre("app:b").x, beyond} : Point{beyond, 20});
        EXPECT_EQ(itemIDs(), (std::vector<std::string>{"app:b", "app:c", "app:a"})) << "beyond the last";
        takeCalls();
        release();
        EXPECT_EQ(takeCalls(), std::vector<std::string>{"commitButtonDrag app:a app:b,app:c,app:a"}) << toString(edge);
    }
}

TEST_F(ButtonDragging, OnTheMainBarsQuickLaunchStripARunningButtonShowsTheMarkerAndIsPinnedOnRelease) {
    change([](TaskbarSettings& s) {
        s.separateQuickLaunch = true;
        s.alignment = TaskbarAlignment::leading;
    });
    makeBar({launcherItem("p"), launcherItem("q"), runningItem("a"), runningItem("b")});
    // The marker takes room of its own, so frames are read afresh after each move.
    auto mid = [&](const std::string& id) { return frameOf(HitTarget::item(id)).midX(); };

    drag("app:b", mid("ql:q") + 1);
    EXPECT_EQ(bar->model.quickLaunchDropIndex.get(), 2);
    EXPECT_EQ(itemIDs(), (std::vector<std::string>{"ql:p", "ql:q", "app:a", "app:b"})) << "the buttons stay";
    bar->pointerDragged({mid("ql:p") - 1, 20});
    EXPECT_EQ(bar->model.quickLaunchDropIndex.get(), 0);

    // Within 6 pt of the first running button and over the search the strip ends.
    const Rect a = frameOf(HitTarget::item("app:a")), search = frameOf(HitTarget::plain(HK::search));
    for (const double x : {a.minX() - 6, search.midX(), search.maxX()}) EXPECT_EQ(bar->dropIndex({x, 20}), std::nullopt) << x;
    EXPECT_EQ(bar->dropIndex({a.minX() - 6.5, 20}), 2);

    takeCalls();
    release();
    // The index is the one of the last move, left of p's middle, although release lifts over
    // app:b. The recorder pins nothing, so app:b is still a running button and can be dragged
    // again.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"pinDraggedButton app:b 0"});
    EXPECT_EQ(bar->model.quickLaunchDropIndex.get(), std::nullopt);

    // Off the strip again the marker goes and the button moves among the running ones only.
    drag("app:b", mid("ql:p"));
    EXPECT_TRUE(bar->model.quickLaunchDropIndex.get());
    bar->pointerDragged({mid("app:b"), 20});
    EXPECT_EQ(bar->model.quickLaunchDropIndex.get(), std::nullopt);
    bar->pointerDragged({mid("app:a") - 1, 20});
    EXPECT_EQ(itemIDs(), (std::vector<std::string>{"ql:p", "ql:q", "app:b", "app:a"}));
    release();

    // A quick-launch button moves only among the quick-launch buttons.
    drag("ql:p", frameOf(HitTarget::item("app:a")).maxX() + 200);
    // ql:p was pulled far past app:a but stops behind ql:q, the last of its own group.
    EXPECT_EQ(itemIDs(), (std::vector<std::string>{"ql:q", "ql:p", "app:b", "app:a"}));
    EXPECT_EQ(bar->model.quickLaunchDropIndex.get(), std::nullopt);
}

TEST_F(ButtonDragging, TheEmptyBarDraggedTowardsAnotherEdgeMovesTheTaskbar) {
    makeBar({runningItem("a")});
    const Rect screen = bar->display.screen.frame;  // 1440 × 900
    const Point empty{frameOf(HitTarget::plain(HK::start)).minX() - 40, 24};
    bar->pointerDown(empty);
    // From here the left edge would win, 0.86 against 0.78 of the half sizes, so the short
    // distance is what holds the bar still.
    pointAt({100, 100});
    bar->pointerDragged({empty.x + 6, empty.y});
    EXPECT_FALSE(bar->isMovingBar) << "6 pt";

    // Half sizes are 720 and 450: (160, 450) is 0.78 left of the centre and level with it.
    pointAt({160, screen.midY()});
    bar->pointerDragged({empty.x - 10, empty.y});
    EXPECT_TRUE(bar->isMovingBar);
    EXPECT_EQ(takeCalls().back(), "taskbarDraggedToEdge left");

    // Exactly on the diagonal top wins.
    pointAt({screen.midX() - 360, screen.midY() + 225});
    // The pointer is at (360, 675), half of each half size from the centre: 360/720 and 225/450
    // are both 0.5, a tie between left and top.
    bar->pointerDragged({empty.x - 20, empty.y});
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"taskbarDraggedToEdge top"});

    pointAt({screen.midX(), 10});
    // The recorder changes no setting, so the bar is still at the bottom after both reports, and
    // the bottom is what this point gives: 440/450 below the centre.
    bar->pointerDragged({empty.x - 30, empty.y});
    EXPECT_TRUE(takeCalls().empty()) << "already at the bottom edge";

    bar->pointerUp(empty, 0);
    EXPECT_FALSE(bar->isMovingBar);
    EXPECT_TRUE(takeCalls().empty()) << "the release does nothing more";
}

TEST_F(ButtonDragging, StartAndTheClockAreNotDragged) {
    makeBar({runningItem("a")});
    for (const HK kind : {HK::start, HK::clock}) {
        const Point at = centre(HitTarget::plain(kind));
        bar->pointerDown(at);
        // 40 points is well past the 6 that begin a drag elsewhere, so it is the part under the
        // press that prevents one.
        bar->pointerDragged({at.x + 40, at.y});
        EXPECT_FALSE(bar->isDragging || bar->isMovingBar);
        bar->pointerUp({at.x + 40, at.y}, 0);
    }
}

}  // namespace
}  // namespace tamsel::test
