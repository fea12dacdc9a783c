/*
 * Checks how bars at the top of a screen are pushed down while a self-hiding menu bar is revealed
 * over them. Two rules are tested from tables: which windows count as a menu bar, and how far
 * those push a bar. The fixture then runs the follower on two simulated displays, where a pointer
 * near a screen's top starts a timer whose ticks hand the bars their offsets, until the pointer is
 * away and nothing is pushed. Pointer positions count down from the top left, while bar frames
 * count up from the bottom left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/tray/MenuBarFollower.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

// A bar that takes every push it is given, standing at `frame` (screen coordinates).
struct FollowedBar : test::InertBar {
    Rect frame;
    double push = 0;
    std::vector<double> pushes;
    explicit FollowedBar(Rect f) : frame(f) {}
    // The list keeps the offset exactly as given, while the push reported back is held at 0 or
    // more.
    void applyMenuBarOffset(double p) override {
        push = std::max(p, 0.0);
        pushes.push_back(p);
    }
    double menuBarPush() const override { return push; }
    Rect barFrame() const override { return frame; }
};

TEST(MenuBarFollowerRules, OnlyMenuBarSizedWindowsAtTheMenuLevelCount) {
    struct Case {
        const char* name;
        int layer;
        std::optional<Rect> bounds;
        std::optional<Rect> expected;
    };
    // With a screen height of 900, a window at top 0 and 24 high flips to 900 - 0 - 24 = 876. The
    // level must equal the 24 passed as the menu level, the width must exceed 200, and heights of
    // 10 and 60 are already outside the range.
    const Case cases[] = {
        {"a menu bar, flipped", 24, Rect(0, 0, 1440, 24), Rect(0, 876, 1440, 24)},
        {"201 wide", 24, Rect(0, 0, 201, 24), Rect(0, 876, 201, 24)},
        {"200 wide", 24, Rect(0, 0, 200, 24), std::nullopt},
        {"10 high", 24, Rect(0, 0, 1440, 10), std::nullopt},
        {"60 high", 24, Rect(0, 0, 1440, 60), std::nullopt},
        {"another level", 25, Rect(0, 0, 1440, 24), std::nullopt},
        {"no bounds", 24, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuBarFollower::visibleMenuBarFrame(c.layer, 24, c.bounds, 900), c.expected) << c.name;
}

TEST(MenuBarFollowerRules, APushIsTheLargestVerticalOverlapOfMenuBarsOverTheBar) {
    const Rect bar(0, 852, 1440, 48);
    struct Case {
        const char* name;
        std::vector<Rect> menuBars;
        double expected;
    };
    // The bar reaches from 852 to 900. A menu bar from 888 to 912 covers its top 12 pt, so it
    // pushes 12. Several menu bars give the largest overlap, not the sum: 12 and 24 give 24. A
    // sideways overlap of 1 pt counts as none.
    const Case cases[] = {
        {"none", {}, 0},
        {"revealed over the bar", {Rect(0, 876, 1440, 24)}, 24},
        {"half slid away", {Rect(0, 888, 1440, 24)}, 12},
        {"always shown: the bar lies below it", {Rect(0, 900, 1440, 24)}, 0},
        {"another display beside it", {Rect(1440, 876, 1920, 24)}, 0},
        {"overlapping by only 1 pt", {Rect(1439, 876, 1920, 24)}, 0},
        {"the larger of two", {Rect(0, 888, 700, 24), Rect(700, 876, 740, 24)}, 24},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuBarFollower::push(bar, c.menuBars), c.expected) << c.name;
}

// Two displays side by side whose menu bars hide themselves, a top bar on each; the second is
// taller, its top 180 pt above the first's.
constexpr const char* followerScenario = R"({
  "displays": [
    {"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}, "menuBarHeight": 24},
    {"id": 2, "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}, "menuBarHeight": 24}
  ],
  "menuBarAutohides": true
})";

struct Follower : test::SimTest {
    Follower() : test::SimTest(followerScenario) {
        follower.bars = [this] { return std::vector<TaskbarBarSeam*>{&main, &side}; };
    }
    MenuBarFollower follower{mac.platform()};
    FollowedBar main{Rect(0, 852, 1440, 48)};
    // Both bars end at the top of their display: 852 + 48 = 900 and 1032 + 48 = 1080.
    FollowedBar side{Rect(1440, 1032, 1920, 48)};

    // The user moves the pointer (top-left coordinates).
    void moveTo(Point p) {
        platform::Event e;
        e.type = platform::EventType::mouseMoved;
        e.location = p;
        mac.events.inject(e);
        deliver();
    }
};

TEST_F(Follower, ARevealedMenuBarPushesATopBarDownAndLetsItBackAsItSlidesAway) {
    mac.events.setPointer({700, 400});
    // The pointer was placed without an event, so switching on has to look at its current position
    // by itself.
    follower.update(true);
    EXPECT_FALSE(follower.isFollowing()) << "the pointer is nowhere near a top";
    moveTo({700, 0});
    EXPECT_TRUE(follower.isFollowing());
    advance(0.5);
    EXPECT_EQ(main.push, 24);
    EXPECT_EQ(side.push, 0) << "another display's menu bar pushes none";

    moveTo({700, 400});
    // Three ticks fall within the slide, so the push must lie strictly between its two ends rather
    // than jump to 0.
    advance(MenuBarFollower::interval * 3);
    EXPECT_GT(main.push, 0);
    EXPECT_LT(main.push, 24) << "falls while the menu bar slides away";
    advance(0.5);
    EXPECT_EQ(main.push, 0);
    EXPECT_FALSE(follower.isFollowing()) << "out of the band and nothing pushed: the timer stops";
    // A further second without a new entry shows that the timer has really stopped, not just that
    // it hands out zeros.
    const size_t ticks = main.pushes.size();
    advance(1);
    EXPECT_EQ(main.pushes.size(), ticks);
}

TEST_F(Follower, ThePointerIsNearTheTopWithin60PointsOfAScreensTop) {
    // The second display's top lies at 900 - 1080 = -180 in pointer coordinates, so its band ends
    // at -120 and -119 is outside. On the first display the top is 0 and the band ends at 60.
    const struct {
        Point pointer;
        bool near;
    } cases[] = {{{700, 60}, true}, {{700, 61}, false}, {{2000, -120}, true}, {{2000, -119}, false}};
    for (const auto& c : cases) {
        mac.events.setPointer(c.pointer);
        EXPECT_EQ(follower.mouseNearTop(), c.near) << c.pointer.x << ", " << c.pointer.y;
    }
}

TEST_F(Follower, SwitchingOffRemovesTheMonitorsAndPutsEveryBarBack) {
    mac.events.setPointer({700, 400});
    const size_t before = mac.events.monitorCount();
    follower.update(true);
    EXPECT_EQ(mac.events.monitorCount(), before + 2);
    moveTo({700, 0});
    advance(0.5);
    ASSERT_EQ(main.push, 24);
    follower.update(false);
    EXPECT_EQ(main.push, 0);
    // The second bar was never moved, yet it is handed a 0 as well, since switching off resets all
    // bars and not just the pushed ones.
    EXPECT_EQ(side.pushes.back(), 0);
    EXPECT_FALSE(follower.isFollowing());
    EXPECT_EQ(mac.events.monitorCount(), before);
}

}  // namespace
