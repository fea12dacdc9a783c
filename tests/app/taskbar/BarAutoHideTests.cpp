/*
 * Checks when an auto-hiding bar slides away and what brings it back, by moving a simulated
 * pointer and clock and reading the bar's state and panel frame. The fixture starts with the
 * pointer resting on the bar. From there a repeating poll notes in leftAt when it first finds the
 * pointer outside, hides the bar after a wait and reveals it again at its strip. The reveal rule
 * is also checked by itself, without the clock.
 */
#include "tests/app/taskbar/BarFixture.h"

#include "app/taskbar/BarPlacement.h"

namespace tamsel::test {
namespace {

// Polls fall every 0.1 s from when auto-hide starts; the tests move the pointer halfway
// between two polls and advance the clock in tenths.
class AutoHide : public BarTest {
protected:
    AutoHide() {
        change([](TaskbarSettings& s) { s.autoHide = true; });
        makeBar({runningItem("a"), runningItem("b")});
        // Taken while the bar is fully shown; later checks measure both the hidden strip and the
        // return against it.
        band = bar->panel().frame();
        pointAt(inside());
        bar->startAutoHide();
        mac.loop.advance(0.05);
    }
    Point inside() const { return {band.midX(), band.midY()}; }
    Point farAway() const { return {band.midX(), band.maxY() + 300}; }
    // One second is enough for the first poll outside and the whole wait after it.
    void hide() {
        pointAt(farAway());
        mac.loop.advance(1);
        ASSERT_TRUE(bar->isHiddenByAutoHide);
    }

    Rect band;
};

TEST_F(AutoHide, TurningItOnHidesNothingUntilAPollFindsThePointerOutside) {
    ASSERT_TRUE(bar->autoHideTimer);
    const auto timer = bar->autoHideTimer;
    bar->startAutoHide();
    EXPECT_EQ(bar->autoHideTimer, timer) << "a running poll goes on";
    mac.loop.advance(3);
    EXPECT_FALSE(bar->isHiddenByAutoHide) << "the pointer rests on the bar";
    EXPECT_EQ(bar->leftAt, std::nullopt);

    pointAt(farAway());
    mac.loop.advance(0.1);
    EXPECT_FALSE(bar->isHiddenByAutoHide);
    EXPECT_TRUE(bar->leftAt) << "the first poll outside starts the wait";
}

TEST_F(AutoHide, TheBarSlidesToItsStripBetweenSixAndEightTenthsAfterThePointerLeft) {
    pointAt(farAway());
    // The pointer leaves at 0.05 and the poll at 0.1 sets leftAt. Now, at 0.65, the last poll has
    // seen 0.5 s pass; by 0.85 the one at 0.8 has seen 0.7 s.
    mac.loop.advance(0.6);
    EXPECT_FALSE(bar->isHiddenByAutoHide) << "0.6 s after leaving";
    mac.loop.advance(0.2);
    EXPECT_TRUE(bar->isHiddenByAutoHide) << "0.8 s after leaving";
    EXPECT_EQ(bar->leftAt, std::nullopt);
    EXPECT_EQ(bar->panel().frame(), band.offsetBy(0, -(band.height() - 2))) << "2 pt stay on screen";
}

TEST_F(AutoHide, WhatKeepsAShownBar) {
    struct Case {
        const char* name;
        std::function<void()> keep;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"a popup", [&] { delegate->popupVisible = true; }, [&] { delegate->popupVisible = false; }},
        {"a press", [&] { bar->model.pressed.set(HitTarget::item("app:a")); },
         [&] { bar->model.pressed.set(std::nullopt); }},
        {"a bar move", [&] { bar->isMovingBar = true; }, [&] { bar->isMovingBar = false; }},
        {"the pointer 4 pt above the bar", [&] { pointAt({band.midX(), band.maxY() + 3.9}); }, [&] { pointAt(farAway()); }},
        {"the pointer 4 pt below the bar", [&] { pointAt({band.midX(), band.minY() - 4}); }, [&] { pointAt(farAway()); }},
    };
    for (const auto& c : cases) {
        // The pointer goes away first, so in the first three cases only the popup, press or move
        // can hold the bar.
        pointAt(farAway());
        c.keep();
        mac.loop.advance(2);
        EXPECT_FALSE(bar->isHiddenByAutoHide) << c.name;
        EXPECT_EQ(bar->leftAt, std::nullopt) << c.name;
        c.release();
        mac.loop.advance(0.6);
        EXPECT_FALSE(bar->isHiddenByAutoHide) << c.name << ": the wait starts afresh";
        mac.loop.advance(0.2);
        EXPECT_TRUE(bar->isHiddenByAutoHide) << c.name;
        // The next case needs a shown bar to start from.
        bar->revealFromAutoHide();
        EXPECT_EQ(bar->panel().frame(), band) << c.name;
    }
}

TEST_F(AutoHide, AHiddenBottomBarReturnsForThePointerAtItsLowerSideAlongTheWholeDisplay) {
    hide();
    const Rect screen = bar->display.screen.frame;
    // With the band clear of the screen's edge, the next steps prove that the strip is measured
    // from the band's lower side.
    ASSERT_GT(band.minY(), screen.minY() + 12) << "the band stands on the Dock";
    pointAt({screen.maxX() - 1, band.minY() + 2.5});
    mac.loop.advance(0.3);
    EXPECT_TRUE(bar->isHiddenByAutoHide) << "2.5 pt above the lower side";
    pointAt({screen.maxX(), band.minY() + 2});
    mac.loop.advance(0.1);
    EXPECT_FALSE(bar->isHiddenByAutoHide);
    EXPECT_EQ(bar->panel().frame(), band);
}

TEST_F(AutoHide, RevealRulesAlongEachEdge) {
    // AppKit coordinates: a 1440 × 900 screen, a 48 pt band standing 70 pt up on the Dock.
    const Rect screen(0, 0, 1440, 900);
    struct Case {
        TaskbarEdge edge;
        Rect band;
        Point pointer;
        bool reveals;
    };
    // The strip is 2 pt deep, limit included: 70 + 2 = 72 reveals a bottom bar, 72.5 does not, and
    // points below the band count too. A top band ends at 876, so its limit is 874; on the right
    // it is 1440 - 2 = 1438. Side bars also need the pointer within the band's height, 70 to 876.
    const Case cases[] = {
        {TaskbarEdge::bottom, {0, 70, 1440, 48}, {0, 72}, true},
        {TaskbarEdge::bottom, {0, 70, 1440, 48}, {1440, 10}, true},
        {TaskbarEdge::bottom, {0, 70, 1440, 48}, {720, 72.5}, false},
        {TaskbarEdge::bottom, {0, 70, 1440, 48}, {1441, 70}, false},  // another display's range
        {TaskbarEdge::top, {0, 828, 1440, 48}, {5, 874}, true},
        {TaskbarEdge::top, {0, 828, 1440, 48}, {5, 873}, false},
        {TaskbarEdge::left, {0, 70, 80, 806}, {2, 876}, true},
        {TaskbarEdge::left, {0, 70, 80, 806}, {2, 877}, false},  // beside the menu bar
        {TaskbarEdge::left, {0, 70, 80, 806}, {0, 69}, false},   // beside the Dock
        {TaskbarEdge::right, {1360, 70, 80, 806}, {1438, 400}, true},
        {TaskbarEdge::right, {1360, 70, 80, 806}, {1437, 400}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarPlacement::revealsHiddenBar(c.edge, c.band, screen, c.pointer), c.reveals)
            << toString(c.edge) << " at " << c.pointer.x << "," << c.pointer.y;
}

TEST_F(AutoHide, SwitchingOffSlidesTheBarBackAndStopsThePoll) {
    hide();
    // Held separately, because the bar lets go of its timer and the test still asks whether it was
    // stopped.
    const auto timer = bar->autoHideTimer;
    change([](TaskbarSettings& s) { s.autoHide = false; });
    bar->startAutoHide();
    EXPECT_FALSE(bar->isHiddenByAutoHide);
    EXPECT_FALSE(bar->autoHideTimer);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(bar->panel().frame(), band);
}

TEST_F(AutoHide, AHiddenBarFollowsTheEdgeAtTheNextFrame) {
    hide();
    change([](TaskbarSettings& s) { s.edge = TaskbarEdge::left; });
    bar->applyFrame(false);
    // barFrame gives the shown position, while the panel stays hidden, now shifted left by all but
    // 2 pt of its width.
    const Rect left = bar->barFrame();
    EXPECT_EQ(bar->panel().frame(), left.offsetBy(-(left.width() - 2), 0));
}

}  // namespace
}  // namespace tamsel::test
