/*
 * Checks the rules behind a window menu: splitting a marked-up label into title and key, comparing
 * frames, sizing the title strip, and changing a frame by arrow keys or pointer. Labels and
 * geometry are tested by independent calls, while the adjustment tests feed one object a sequence,
 * so each expectation depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "core/MenuMnemonic.h"
#include "core/WindowAdjustment.h"
#include "core/WindowMenuGeometry.h"

using namespace tamsel;

// A doubled ampersand gives a literal one and no key. In "&Open &Close" both markers leave the
// title, but the key comes from the first.
TEST(MenuMnemonic, ParsesMarkersTheWindowsWay) {
    struct Case {
        const char* name;
        const char* markedUp;
        const char* title;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"leading marker", "&Restore", "Restore", "r"},
        {"inner marker", "Mi&nimize", "Minimize", "n"},
        {"marker before x", "Ma&ximize", "Maximize", "x"},
        {"escaped ampersand", "Save && Quit", "Save & Quit", std::nullopt},
        {"escaped ampersand before a letter", "A&&B", "A&B", std::nullopt},
        {"only the first marker counts", "&Open &Close", "Open Close", "o"},
        {"marker at the very end stays", "Fish &", "Fish &", std::nullopt},
        {"upper-case accelerator", "Save &As", "Save As", "a"},
        {"empty", "", "", std::nullopt},
        {"accelerator is a whole character", "&\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const MenuMnemonic m(c.markedUp);
        EXPECT_EQ(m.title, c.title) << c.name;
        EXPECT_EQ(m.key, c.key) << c.name;
    }
}

// The tolerance is inclusive: a right edge at 1428 is exactly 12 from 1440 and matches, while
// 1427.5 is 12.5 away and does not.
TEST(WindowMenuGeometry, FramesMatchWithinTheToleranceOnEveryEdge) {
    const Rect area(0, 25, 1440, 800);
    EXPECT_TRUE(WindowMenuGeometry::framesMatch({0, 25, 1428, 800}, area, 12));
    EXPECT_FALSE(WindowMenuGeometry::framesMatch({0, 25, 1427.5, 800}, area, 12));
    EXPECT_FALSE(WindowMenuGeometry::framesMatch({0, 38, 1440, 787}, area, 12));
    // Edges are compared, not sizes: the width differs by 24, yet each edge lies just 12 outside
    // the area.
    EXPECT_TRUE(WindowMenuGeometry::framesMatch({-12, 13, 1464, 824}, area, 12));
}

TEST(WindowMenuGeometry, TitleStripFollowsTheCloseButton) {
    struct Case {
        std::optional<double> center;
        double expected;
    };
    // The height is twice the distance from the frame's top to the button's centre, held between
    // 22 and 60: 20 gives 40, 8 is raised from 16 to 22, 40 is cut from 80 to 60. Without a centre
    // it is 28.
    const Case cases[] = {{std::nullopt, 28}, {100 + 14, 28}, {100 + 8, 22}, {100 + 11, 22},
                          {100 + 20, 40}, {100 + 30, 60}, {100 + 40, 60}};
    for (const Case& c : cases)
        EXPECT_EQ(WindowMenuGeometry::titleStripHeight(c.center, 100), c.expected) << c.center.value_or(-1);

    const Rect frame(50, 100, 400, 300);
    EXPECT_TRUE(WindowMenuGeometry::titleStripContains({60, 110}, frame, 28));
    EXPECT_FALSE(WindowMenuGeometry::titleStripContains({60, 128}, frame, 28));
    EXPECT_FALSE(WindowMenuGeometry::titleStripContains({40, 110}, frame, 28));
}

TEST(WindowAdjustment, MoveStepsTheWholeFrameAndAnchorsBelowTheTopMiddle) {
    WindowAdjustment a(WindowAdjustment::Mode::move, {100, 100, 400, 300});
    EXPECT_EQ(a.pointerAnchor(), (Point{300, 114}));
    EXPECT_TRUE(a.step(ArrowKey::left, false));
    EXPECT_EQ(a.frame, Rect(90, 100, 400, 300));
    // The flag selects a fine step of 1 instead of 10, so x goes from 90 to 89.
    a.step(ArrowKey::left, true);
    a.step(ArrowKey::down, false);
    EXPECT_EQ(a.frame, Rect(89, 110, 400, 300));
    EXPECT_EQ(a.pointerAnchor(), (Point{289, 124}));
    a.pointerMoved(5, -3);
    EXPECT_EQ(a.frame, Rect(94, 107, 400, 300));
    EXPECT_EQ(a.original, Rect(100, 100, 400, 300));
}

TEST(WindowAdjustment, SizeChoosesAnEdgeFirstThenMovesIt) {
    using Edge = WindowAdjustment::Edge;
    WindowAdjustment a(WindowAdjustment::Mode::size, {100, 100, 400, 300});
    EXPECT_EQ(a.pointerAnchor(), (Point{300, 250}));
    // The first arrow on an axis selects an edge and leaves the frame alone; the second one
    // resizes.
    a.step(ArrowKey::right, false);
    EXPECT_EQ(a.frame, Rect(100, 100, 400, 300));
    EXPECT_EQ(a.horizontalEdge, Edge::right);
    EXPECT_EQ(a.pointerAnchor(), (Point{500, 250}));
    a.step(ArrowKey::right, false);
    EXPECT_EQ(a.frame, Rect(100, 100, 410, 300));

    WindowAdjustment left(WindowAdjustment::Mode::size, {100, 100, 400, 300});
    left.step(ArrowKey::left, false);
    left.step(ArrowKey::left, false);
    EXPECT_EQ(left.frame, Rect(90, 100, 410, 300));
    left.step(ArrowKey::up, false);
    EXPECT_EQ(left.verticalEdge, Edge::top);
    EXPECT_EQ(left.pointerAnchor(), (Point{90, 100}));
}

TEST(WindowAdjustment, SizeStopsAtTheMinimumWithTheOppositeEdgeKept) {
    using Edge = WindowAdjustment::Edge;
    WindowAdjustment a(WindowAdjustment::Mode::size, {100, 100, 400, 300});
    a.resize(Edge::right, -1000);
    EXPECT_EQ(a.frame, Rect(100, 100, 120, 300));
    // The bottom edge stays at 400 and the height stops at 60, so the top ends at 400 - 60 = 340.
    a.resize(Edge::top, 1000);
    EXPECT_EQ(a.frame, Rect(100, 340, 120, 60));
    a.resize(Edge::left, 50);
    EXPECT_EQ(a.frame.maxX(), 220);
    EXPECT_EQ(a.frame.width(), 120);
    a.resize(Edge::bottom, -30);
    EXPECT_EQ(a.frame.height(), 60);
}

TEST(WindowAdjustment, PointerChoosesEdgesFromTwoPointsAndAppliesAtOnce) {
    using Edge = WindowAdjustment::Edge;
    WindowAdjustment a(WindowAdjustment::Mode::size, {100, 100, 400, 300});
    a.pointerMoved(1, 1);
    EXPECT_EQ(a.frame, Rect(100, 100, 400, 300));
    EXPECT_FALSE(a.horizontalEdge);
    a.pointerMoved(3, 0);
    EXPECT_EQ(a.horizontalEdge, Edge::right);
    EXPECT_FALSE(a.verticalEdge);
    EXPECT_EQ(a.frame, Rect(100, 100, 403, 300));
    // The horizontal edge is already chosen, so even one point applies: 403 becomes 402.
    // Vertically, two points are enough to pick the top edge, which moves up to 98 at once.
    a.pointerMoved(-1, -2);
    EXPECT_EQ(a.verticalEdge, Edge::top);
    EXPECT_EQ(a.frame, Rect(100, 98, 402, 302));
}
