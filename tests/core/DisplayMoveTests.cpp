/*
 * Checks how a window is carried from one display to another: the order of the displays, the
 * choice of the next or previous one, and the new frame. Displays are ordered by position, and
 * stepping past either end wraps round. A window that fills a known zone of the source, within a
 * small tolerance, fills the same zone on the target; otherwise it keeps its size where it fits
 * and its relative place.
 */
#include <gtest/gtest.h>

#include "core/DisplayMove.h"

using namespace tamsel;

namespace {

// The ID is used for the name as well, and one rectangle fills both area members, so tests need
// give only an ID and a frame.
DisplayArea display(std::string id, Rect frame) { return {id, id, false, frame, frame}; }

std::vector<std::string> ids(const std::vector<DisplayArea>& displays) {
    std::vector<std::string> result;
    for (const auto& d : displays) result.push_back(d.id);
    return result;
}

}  // namespace

// The horizontal position decides first, then the vertical one: "main" and "below" both start at
// 0, and the smaller y wins. Displays with the same origin must not swap, or stepping through them
// would be unpredictable.
TEST(DisplayMove, SortedLeftToRightThenTopToBottom) {
    const std::vector<DisplayArea> displays{
        display("right", {1440, 0, 1920, 1080}),
        display("below", {0, 900, 1440, 900}),
        display("main", {0, 0, 1440, 900}),
        display("mirror", {1440, 0, 1920, 1080}),  // same origin as "right": input order kept
        display("left", {-1280, 200, 1280, 800}),
    };
    EXPECT_EQ(ids(DisplayMove::sortedDisplays(displays)),
              (std::vector<std::string>{"left", "main", "below", "right", "mirror"}));
}

TEST(DisplayMove, NeighbourWrapsAround) {
    const auto a = display("A", {0, 0, 1440, 900});
    const auto b = display("B", {1440, 0, 1920, 1080});
    const auto c = display("C", {-1280, 0, 1280, 800});
    // Turns the optional display into its ID, or "none", so that a missing neighbour can be
    // compared as text. There is none when the display is alone or its ID is not in the list.
    const auto neighbour = [](const char* id, const std::vector<DisplayArea>& list, bool forward) {
        const auto d = DisplayMove::neighbor(id, list, forward);
        return d ? d->id : std::string("none");
    };
    EXPECT_EQ(neighbour("A", {a}, true), "none");
    EXPECT_EQ(neighbour("X", {a, b}, true), "none");
    EXPECT_EQ(neighbour("A", {a, b}, true), "B");
    EXPECT_EQ(neighbour("A", {a, b}, false), "B");
    EXPECT_EQ(neighbour("B", {b, a}, true), "A");
    // Order C, A, B from left to right, whatever the list order.
    EXPECT_EQ(neighbour("A", {a, b, c}, true), "B");
    EXPECT_EQ(neighbour("A", {a, b, c}, false), "C");
    EXPECT_EQ(neighbour("C", {a, b, c}, false), "B");
    EXPECT_EQ(neighbour("B", {a, b, c}, true), "C");
}

TEST(DisplayMove, SnappedWindowKeepsItsZone) {
    const Rect source{0, 25, 1440, 850};  // left half: 0, 25, 720, 850
    const Rect target{1440, 0, 1920, 1055};
    const Rect leftHalfOnTarget{1440, 0, 960, 1055};
    struct Case {
        const char* what;
        Rect window;
        Rect expected;
    };
    // Eight points on each edge still count as snapped, nine on any one edge do not. An unsnapped
    // window keeps its share of the free space: with its left edge at 9 of 729 free points, it
    // gets 9/729 of the 1209 free on the target, about 15, hence 1455. The right third starts two
    // thirds across, at 1440 + 1280 = 2720.
    const Case cases[] = {
        {"left half exactly", {0, 25, 720, 850}, leftHalfOnTarget},
        {"every edge 8 pt inside", {8, 33, 704, 834}, leftHalfOnTarget},
        {"every edge 8 pt outside", {-8, 17, 736, 866}, leftHalfOnTarget},
        // 9 pt off on one edge: moved proportionally instead.
        {"left edge 9 pt off", {9, 25, 711, 850}, {1455, 0, 711, 850}},
        {"top edge 9 pt off", {0, 34, 720, 841}, {1440, 214, 720, 841}},
        {"right edge 9 pt off", {0, 25, 729, 850}, {1440, 0, 729, 850}},
        {"bottom edge 9 pt off", {0, 25, 720, 859}, {1440, 0, 720, 859}},
        {"the whole visible frame", source, target},
        {"right third", {960, 25, 480, 850}, {2720, 0, 640, 1055}},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayMove::frame(c.window, source, target), c.expected) << c.what;
}

TEST(DisplayMove, OtherWindowsKeepSizeAndRelativePlace) {
    const Rect source{0, 0, 1440, 900};
    const Rect target{1440, 0, 1920, 1080};
    struct Case {
        const char* what;
        Rect window;
        Rect to;
        Rect expected;
    };
    // The place is a fraction of the space left beside the window. Flush right is 940 of 940, so
    // all 1420 free points are used: 1440 + 1420 = 2860. Vertically 100 of 500 gives 136 of 680.
    // The fraction is held between 0 and 1, which brings a window that sticks out back onto the
    // target, and a window wider than the target is narrowed to fit.
    const Case cases[] = {
        {"flush right", {940, 100, 500, 400}, target, {2860, 136, 500, 400}},
        {"centred", {470, 250, 500, 400}, target, {2150, 340, 500, 400}},
        {"wider than the target", {100, 100, 1000, 500}, {1440, 0, 800, 600}, {1440, 25, 800, 500}},
        {"larger than the source", {-10, -10, 1500, 1000}, target, {1440, 0, 1500, 1000}},
        {"partly left of the source", {-50, 0, 400, 300}, target, {1440, 0, 400, 300}},
        {"partly below the source", {100, 700, 400, 300}, target, {1586, 780, 400, 300}},
        // 1000 pt wide source, window centred: -1001 + 0.5 x 501 = -750.5 rounds to -751.
        {"half point left of the main display", {1, 0, 500, 400}, {-1001, 0, 1001, 800}, {-1000, 0, 500, 400}},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayMove::frame(c.window, source, c.to), c.expected) << c.what;
    // The exact half goes away from zero, to -751 and not -750.
    EXPECT_EQ(DisplayMove::frame({250, 200, 500, 400}, {0, 0, 1000, 800}, {-1001, 0, 1001, 800}),
              (Rect{-751, 200, 500, 400}));
}
