/*
 * Checks the rectangle arithmetic that puts a taskbar on a display, places popups beside it and
 * keeps windows clear of it. Most tests walk a table of cases and print the case's label on
 * failure. Two coordinate systems occur: the band and clearance cases measure y down from the top
 * left, while the nearest-edge and popup cases measure y up from the bottom left.
 * ScreenGeometry::flip converts between them, given the height to mirror in.
 */
#include <gtest/gtest.h>

#include "core/ScreenGeometry.h"
#include "core/TaskbarClearance.h"

using namespace tamsel;

namespace {

// The id fills both text fields and the frame fills both rectangles, so tests need to give only
// what display selection depends on.
DisplayArea display(std::string id, Rect frame) { return {id, id, false, frame, frame}; }

// Turns a missing display into plain text, so the case table can expect it like an id.
std::string idOf(const std::optional<DisplayArea>& d) { return d ? d->id : "none"; }

// A 1440 x 900 display with the menu bar and no reserved Dock, top-left origin.
const Rect screen{0, 0, 1440, 900};
// The top 25 points are taken, and 25 + 875 = 900, so the bottom edges of both rectangles
// coincide.
const Rect visible{0, 25, 1440, 875};

}  // namespace

TEST(ScreenGeometry, FlipIsItsOwnInverse) {
    const Rect r{100, 50, 300, 200};
    // A rectangle's origin moves to its opposite corner, so its height counts too: 900 - 50 - 200
    // = 650. A point has no height: 900 - 200 = 700.
    EXPECT_EQ(ScreenGeometry::flip(r, 900), (Rect{100, 650, 300, 200}));
    EXPECT_EQ(ScreenGeometry::flip(ScreenGeometry::flip(r, 900), 900), r);
    EXPECT_EQ(ScreenGeometry::flip(Point{100, 200}, 900), (Point{100, 700}));
    EXPECT_EQ(ScreenGeometry::flip(ScreenGeometry::flip(Point{-5, 1200}, 900), 900), (Point{-5, 1200}));
}

TEST(ScreenGeometry, DisplayForRectangle) {
    const auto a = display("A", {0, 0, 1440, 900});
    const auto b = display("B", {1440, 0, 1440, 900});
    // Shares its top-left corner with B but is larger, so it overlaps B and also reaches below it,
    // down to 1080.
    const auto c = display("C", {1440, 0, 1920, 1080});
    struct Case {
        const char* what;
        Rect rect;
        std::vector<DisplayArea> displays;
        const char* expected;
    };
    // The largest overlap wins: at x 1400 a width of 200 leaves 40 on A and 160 on B. With no
    // overlap the nearest centre decides; a rectangle starting at 2880 only touches B's right
    // edge, which counts as none. Ties go to the display listed first, which the swapped lists
    // prove: the rectangle at 1390 is centred on x 1440, halfway between the centres 720 and 2160.
    const Case cases[] = {
        {"no displays", {0, 0, 10, 10}, {}, "none"},
        {"wholly on one", {1500, 100, 200, 200}, {a, b}, "B"},
        {"larger share wins", {1400, 100, 200, 200}, {a, b}, "B"},
        {"split in half, first listed", {1340, 100, 200, 100}, {a, b}, "A"},
        {"split in half, first listed", {1340, 100, 200, 100}, {b, a}, "B"},
        {"touching only, nearest centre", {2880, 0, 100, 100}, {a, b}, "B"},
        {"off every display, nearest centre", {-500, 100, 100, 100}, {b, a}, "A"},
        {"equal distances, first listed", {1390, 1950, 100, 100}, {a, b}, "A"},
        {"equal distances, first listed", {1390, 1950, 100, 100}, {b, a}, "B"},
        {"overlapping displays", {1500, 950, 100, 100}, {a, b, c}, "C"},
    };
    // Inside the loop c is the case and hides the display of that name.
    for (const auto& c : cases) EXPECT_EQ(idOf(ScreenGeometry::display(c.rect, c.displays)), c.expected) << c.what;
}

TEST(ScreenGeometry, TaskbarBand) {
    struct Case {
        const char* what;
        TaskbarEdge edge;
        Rect screen;
        Rect visible;
        Rect expected;
    };
    // The gap between screen and visible frame on the bar's side decides where the band sits.
    // Below 12 it is ignored: 25 + 863.1 = 888.1 leaves 11.9, so the band starts at 900 - 48 =
    // 852. From 12 up the visible edge is used: 888 - 48 = 840. The result is then held inside the
    // display: with a visible bottom of 25 the band would start at -23 and is moved to 0, and a
    // display only 30 high cuts the thickness to 30.
    const Case cases[] = {
        {"bottom of the screen", TaskbarEdge::bottom, screen, visible, {0, 852, 1440, 48}},
        {"an 11.9 pt gap is not reserved", TaskbarEdge::bottom, screen, {0, 25, 1440, 863.1}, {0, 852, 1440, 48}},
        {"a 12 pt gap is reserved", TaskbarEdge::bottom, screen, {0, 25, 1440, 863}, {0, 840, 1440, 48}},
        {"above a bottom Dock", TaskbarEdge::bottom, screen, {0, 25, 1440, 805}, {0, 782, 1440, 48}},
        {"top, below the menu bar", TaskbarEdge::top, screen, {0, 25, 1440, 805}, {0, 25, 1440, 48}},
        {"left, screen edge", TaskbarEdge::left, screen, {11.9, 25, 1428.1, 875}, {0, 25, 48, 875}},
        {"left, beside a left Dock", TaskbarEdge::left, screen, {60, 25, 1380, 875}, {60, 25, 48, 875}},
        {"left, above a bottom Dock", TaskbarEdge::left, screen, {0, 25, 1440, 805}, {0, 25, 48, 805}},
        {"right, screen edge", TaskbarEdge::right, screen, visible, {1392, 25, 48, 875}},
        {"right, beside a right Dock", TaskbarEdge::right, screen, {0, 25, 1380, 875}, {1332, 25, 48, 875}},
        {"right, never a negative height", TaskbarEdge::right, screen, {0, 950, 1440, 5}, {1392, 900, 48, 0}},
        // A Dock that leaves no room: the band still lies inside the display, never over its top.
        {"bottom, no room above the Dock", TaskbarEdge::bottom, screen, {0, 25, 1440, 0}, {0, 0, 1440, 48}},
        {"top, visible frame below the display", TaskbarEdge::top, screen, {0, 890, 1440, 0}, {0, 852, 1440, 48}},
        {"bottom, display thinner than the bar", TaskbarEdge::bottom, {0, 0, 1440, 30}, {0, 25, 1440, 0},
         {0, 0, 1440, 30}},
        {"second display", TaskbarEdge::bottom, {1440, -200, 1920, 1080}, {1440, -200, 1920, 1080},
         {1440, 832, 1920, 48}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenGeometry::taskbarFrame(c.edge, 48, c.screen, c.visible), c.expected) << c.what;
}

TEST(ScreenGeometry, NearestEdge) {
    const Rect frame{100, 100, 1000, 500};  // bottom-left origin, centre (600, 350)
    struct Case {
        Point point;
        Rect frame;
        TaskbarEdge expected;
    };
    // The offset from the centre is divided by half the frame's size on each axis, and the larger
    // share wins. At (850, 475) that is 250/500 against 125/250, a tie, which goes to top or
    // bottom; raw offsets would have chosen right. The exact centre counts as top, and a frame
    // without width or height gives bottom.
    const Case cases[] = {
        {{600, 350}, frame, TaskbarEdge::top},      // the exact centre
        {{600, 590}, frame, TaskbarEdge::top},
        {{600, 110}, frame, TaskbarEdge::bottom},
        {{110, 350}, frame, TaskbarEdge::left},
        {{1090, 350}, frame, TaskbarEdge::right},
        {{850, 475}, frame, TaskbarEdge::top},      // on a diagonal
        {{350, 225}, frame, TaskbarEdge::bottom},   // on a diagonal
        {{1050, 400}, frame, TaskbarEdge::right},   // relative to the half sizes, not points
        {{600, 590}, {0, 0, 0, 900}, TaskbarEdge::bottom},
        {{600, 590}, {0, 0, 900, 0}, TaskbarEdge::bottom},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenGeometry::nearestEdge(c.point, c.frame), c.expected) << c.point.x << "," << c.point.y;
}

TEST(ScreenGeometry, PopupAlignmentEquality) {
    EXPECT_EQ(PopupAlignment::start(3), PopupAlignment::start(3));
    EXPECT_NE(PopupAlignment::start(3), PopupAlignment::start(4));
    // Equality must look at the kind as well as the inset, or a zero inset would pass for centred.
    EXPECT_NE(PopupAlignment::start(0), PopupAlignment::center());
    EXPECT_EQ(PopupAlignment::end(), PopupAlignment::end());
}

TEST(ScreenGeometry, PopupFrameAlongAndAcrossTheBar) {
    // Bottom-left origin: a 1440 x 900 screen whose visible frame ends under the menu bar.
    const Rect limit{0, 0, 1440, 875};
    // The bars are 48 thick and lie against the sides of limit, hence 875 - 48 = 827 for the top
    // one and 1440 - 48 = 1392 for the right one.
    const Rect bottomBar{0, 0, 1440, 48};
    const Rect topBar{0, 827, 1440, 48};
    const Rect leftBar{0, 0, 48, 875};
    const Rect rightBar{1392, 0, 48, 875};
    const Size wide{300, 400};
    // Used with the side bars, where the height of 200 is aligned along the bar and the width of
    // 300 extends away from it.
    const Size tall{300, 200};
    struct Case {
        const char* what;
        Size size;
        Rect anchor;
        // Along a side bar, start means the anchor's top, which is its larger y here: 700 + 48 -
        // 200 = 548. An inset moves the popup down from there, to 528 for 20.
        PopupAlignment alignment;
        TaskbarEdge edge;
        Rect bar;
        // Distance between bar and popup. It acts only across the bar and is not clamped, so 1000
        // puts the popup at 48 + 1000 = 1048, outside limit.
        double gap;
        Rect expected;
    };
    // Along the bar the popup is aligned to the anchor first and then kept 12 inside limit.
    // Centred on the anchor at 600 it starts at 624 - 150 = 474; centred on the one at 0 it would
    // start at -126 and is moved to 12. When it cannot fit, the margin at the right or top end is
    // the one kept: 1440 - 12 - 1500 = -72, and 875 - 12 - 900 = -37.
    const Case cases[] = {
        {"start", wide, {600, 0, 48, 48}, PopupAlignment::start(), TaskbarEdge::bottom, bottomBar, 8, {600, 56, 300, 400}},
        {"start with inset", wide, {600, 0, 48, 48}, PopupAlignment::start(10), TaskbarEdge::bottom, bottomBar, 8,
         {610, 56, 300, 400}},
        {"centre", wide, {600, 0, 48, 48}, PopupAlignment::center(), TaskbarEdge::bottom, bottomBar, 8,
         {474, 56, 300, 400}},
        {"end", wide, {600, 0, 48, 48}, PopupAlignment::end(), TaskbarEdge::bottom, bottomBar, 8, {348, 56, 300, 400}},
        {"kept off the left end", wide, {0, 0, 48, 48}, PopupAlignment::center(), TaskbarEdge::bottom, bottomBar, 8,
         {12, 56, 300, 400}},
        {"kept off the right end", wide, {1400, 0, 40, 48}, PopupAlignment::start(), TaskbarEdge::bottom, bottomBar, 8,
         {1128, 56, 300, 400}},
        {"wider than the screen", {1500, 400}, {600, 0, 48, 48}, PopupAlignment::start(), TaskbarEdge::bottom,
         bottomBar, 8, {-72, 56, 1500, 400}},
        {"across is never clamped", wide, {600, 0, 48, 48}, PopupAlignment::start(), TaskbarEdge::bottom, bottomBar,
         1000, {600, 1048, 300, 400}},
        {"below a top bar", wide, {600, 827, 48, 48}, PopupAlignment::start(), TaskbarEdge::top, topBar, 8,
         {600, 419, 300, 400}},
        {"left bar, start", tall, {0, 700, 48, 48}, PopupAlignment::start(), TaskbarEdge::left, leftBar, 8,
         {56, 548, 300, 200}},
        {"left bar, start with inset", tall, {0, 700, 48, 48}, PopupAlignment::start(20), TaskbarEdge::left, leftBar, 8,
         {56, 528, 300, 200}},
        {"left bar, end", tall, {0, 400, 48, 48}, PopupAlignment::end(), TaskbarEdge::left, leftBar, 8,
         {56, 400, 300, 200}},
        {"left bar, centre", tall, {0, 400, 48, 48}, PopupAlignment::center(), TaskbarEdge::left, leftBar, 8,
         {56, 324, 300, 200}},
        {"right bar, kept below the top", tall, {1392, 850, 48, 25}, PopupAlignment::center(), TaskbarEdge::right,
         rightBar, 8, {1084, 663, 300, 200}},
        {"right bar, kept above the bottom", tall, {1392, 0, 48, 48}, PopupAlignment::end(), TaskbarEdge::right,
         rightBar, 8, {1084, 12, 300, 200}},
        {"taller than the screen", {300, 900}, {0, 400, 48, 48}, PopupAlignment::center(), TaskbarEdge::left, leftBar,
         8, {56, -37, 300, 900}},
    };
    // The final 12 is the margin to limit along the bar.
    for (const auto& c : cases)
        EXPECT_EQ(ScreenGeometry::popupFrame(c.size, c.anchor, c.alignment, c.edge, c.bar, limit, c.gap, 12),
                  c.expected)
            << c.what;
}

TEST(TaskbarClearance, AvailableFrame) {
    struct Case {
        const char* what;
        Rect visible;
        // Without a value the band is cut straight from the visible frame, since there is no
        // screen edge to measure a gap against.
        std::optional<Rect> screen;
        TaskbarEdge edge;
        double thickness;
        Rect expected;
    };
    // What remains of the visible frame once the band is taken away. With the 11.9 gap the bar
    // sits at the screen edge and starts at 852, so 852 - 25 = 827 is left; subtracting 48 from
    // the visible height would give 815.1. A bar that is too thick leaves a height of 0, not a
    // negative one.
    const Case cases[] = {
        {"bottom", visible, screen, TaskbarEdge::bottom, 48, {0, 25, 1440, 827}},
        {"top", visible, screen, TaskbarEdge::top, 48, {0, 73, 1440, 827}},
        {"left", visible, screen, TaskbarEdge::left, 48, {48, 25, 1392, 875}},
        {"right", visible, screen, TaskbarEdge::right, 48, {0, 25, 1392, 875}},
        {"above a bottom Dock", {0, 25, 1440, 805}, screen, TaskbarEdge::bottom, 48, {0, 25, 1440, 757}},
        {"bottom, 11.9 pt unreserved gap", {0, 25, 1440, 863.1}, screen, TaskbarEdge::bottom, 48, {0, 25, 1440, 827}},
        {"beside a left Dock", {60, 25, 1380, 875}, screen, TaskbarEdge::left, 48, {108, 25, 1332, 875}},
        {"bottom, thicker than the visible frame", visible, screen, TaskbarEdge::bottom, 1000, {0, 25, 1440, 0}},
        {"top, thicker than the display", visible, screen, TaskbarEdge::top, 1000, {0, 900, 1440, 0}},
        {"no screen: bottom", visible, std::nullopt, TaskbarEdge::bottom, 48, {0, 25, 1440, 827}},
        {"no screen: top", visible, std::nullopt, TaskbarEdge::top, 48, {0, 73, 1440, 827}},
        {"no screen: left", visible, std::nullopt, TaskbarEdge::left, 48, {48, 25, 1392, 875}},
        {"no screen: right", visible, std::nullopt, TaskbarEdge::right, 48, {0, 25, 1392, 875}},
        {"no screen: thicker", visible, std::nullopt, TaskbarEdge::bottom, 1000, {0, 25, 1440, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskbarClearance::availableFrame(c.visible, c.screen, c.edge, c.thickness), c.expected) << c.what;
}

TEST(TaskbarClearance, FittedFrame) {
    // A display only 200 high, on which a window of 160 cannot be moved clear of the bar and still
    // stay inside the visible frame.
    const Rect smallScreen{0, 0, 1440, 200};
    const Rect smallVisible{0, 25, 1440, 175};
    struct Case {
        const char* what;
        Rect window;
        TaskbarEdge edge;
        double thickness;
        // nullopt means the window gets no new frame.
        std::optional<Rect> expected;
        // The numbers of the outer constants are repeated here because inside Case the names
        // screen and visible refer to the members themselves.
        Rect screen = tamsel::Rect{0, 0, 1440, 900};
        Rect visible = tamsel::Rect{0, 25, 1440, 875};
    };
    // Only a window whose edge lies within 3 of the bar's side and more than 0.5 inside the band
    // is changed. It is shortened if enough size remains: 852 - 100 = 752. A window starting at
    // 750 would keep only 102, less than the minimum of 200, so it is moved to 852 - 150 = 702
    // instead. On the small display that move would end at 152 - 160 = -8, above the visible top
    // of 25, so there is no result.
    const Case cases[] = {
        {"bottom: shortened", {0, 100, 800, 800}, TaskbarEdge::bottom, 48, Rect{0, 100, 800, 752}},
        {"bottom: 3 pt off the bar side", {0, 100, 800, 797}, TaskbarEdge::bottom, 48, Rect{0, 100, 800, 752}},
        {"bottom: 3.1 pt off", {0, 100, 800, 796.9}, TaskbarEdge::bottom, 48, std::nullopt},
        {"bottom: 0.5 pt into the band", {0, 100, 800, 797.5}, TaskbarEdge::bottom, 3, std::nullopt},
        {"bottom: 0.6 pt into the band", {0, 100, 800, 797.6}, TaskbarEdge::bottom, 3, Rect{0, 100, 800, 797}},
        {"thickness 0", {0, 100, 800, 800}, TaskbarEdge::bottom, 0, std::nullopt},
        {"no width", {0, 100, 0, 800}, TaskbarEdge::bottom, 48, std::nullopt},
        {"only a point on the display", {-799, 100, 800, 800}, TaskbarEdge::bottom, 48, std::nullopt},
        {"only a point on the right", {1439, 100, 800, 800}, TaskbarEdge::bottom, 48, std::nullopt},
        {"bottom: moved up", {100, 750, 400, 150}, TaskbarEdge::bottom, 48, Rect{100, 702, 400, 150}},
        {"bottom: too tall to move", {0, 40, 400, 160}, TaskbarEdge::bottom, 48, std::nullopt, smallScreen, smallVisible},
        {"bottom: above a Dock", {0, 100, 800, 730}, TaskbarEdge::bottom, 48, Rect{0, 100, 800, 682}, screen,
         {0, 25, 1440, 805}},
        {"top: shortened", {0, 25, 800, 600}, TaskbarEdge::top, 48, Rect{0, 73, 800, 552}},
        {"top: moved down", {0, 25, 800, 150}, TaskbarEdge::top, 48, Rect{0, 73, 800, 150}},
        {"top: too tall to move", {0, 25, 800, 160}, TaskbarEdge::top, 48, std::nullopt, smallScreen, smallVisible},
        {"top: clear of the band", {0, 73, 800, 600}, TaskbarEdge::top, 48, std::nullopt},
        {"right: shortened", {700, 100, 740, 500}, TaskbarEdge::right, 48, Rect{700, 100, 692, 500}},
        {"right: moved left", {1290, 100, 150, 500}, TaskbarEdge::right, 48, Rect{1242, 100, 150, 500}},
        {"left: shortened", {0, 100, 600, 500}, TaskbarEdge::left, 48, Rect{48, 100, 552, 500}},
        {"left: moved right", {0, 100, 150, 500}, TaskbarEdge::left, 48, Rect{48, 100, 150, 500}},
        {"left: not on the bar side", {10, 100, 600, 500}, TaskbarEdge::left, 48, std::nullopt},
    };
    // 200 is the least size that shortening may leave, and 3 is the tolerance for touching the
    // bar's side.
    for (const auto& c : cases)
        EXPECT_EQ(TaskbarClearance::fittedFrame(c.window, c.visible, c.screen, c.edge, c.thickness, 200, 3), c.expected)
            << c.what;

    // Without the display's frame the band is cut from the visible frame.
    EXPECT_EQ(TaskbarClearance::fittedFrame({0, 100, 800, 800}, visible, std::nullopt, TaskbarEdge::bottom, 48, 200, 3),
              (Rect{0, 100, 800, 752}));
}
