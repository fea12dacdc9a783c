/*
 * Checks the taskbar's geometry on plain rectangles: where the bar stands on each edge, how far a
 * menu bar pushes it, where it hides, and where one of its parts lies on the screen. Display areas
 * go in with y counted downwards from the top of the primary display. Bar frames come out with y
 * counted upwards from its bottom, so the expected values are flipped on the primary display's
 * height.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/taskbar/BarPlacement.h"

namespace tamsel {
namespace {

// A 1440 × 900 primary display with a 25 pt menu bar, in top-left-origin coordinates; the
// visible frame's insets say where the Dock stands.
DisplayArea primary(double bottomInset, double leftInset = 0, double rightInset = 0) {
    DisplayArea area;
    area.id = "primary";
    area.frame = Rect(0, 0, 1440, 900);
    // A bottom inset of 70 gives a visible frame from 25 down to 830, which is 805 high.
    area.visibleFrame = Rect(leftInset, 25, 1440 - leftInset - rightInset, 900 - 25 - bottomInset);
    return area;
}

TaskbarSettings settings(TaskbarEdge edge) {
    TaskbarSettings s;
    s.theme = TaskbarTheme::windows11;
    s.size = TaskbarSize::large;  // 48 high, 80 wide on a side
    s.edge = edge;
    return s;
}

TEST(BarPlacement, BandOnEachEdgeInScreenCoordinates) {
    using E = TaskbarEdge;
    // The flip uses primaryHeight, not the area's own height. Above a 70 pt Dock the visible frame
    // ends at 830, so the bar's lower edge is at 900 - 830 = 70; on the top edge it is at 900 - 25
    // - 48 = 827.
    const struct {
        const char* name;
        E edge;
        DisplayArea area;
        double primaryHeight;
        Rect expected;
    } cases[] = {
        {"bottom, no Dock", E::bottom, primary(0), 900, Rect(0, 0, 1440, 48)},
        {"bottom above a Dock", E::bottom, primary(70), 900, Rect(0, 70, 1440, 48)},
        {"bottom, inset 11 is free", E::bottom, primary(11), 900, Rect(0, 0, 1440, 48)},
        {"bottom, inset 12 is the Dock's", E::bottom, primary(12), 900, Rect(0, 12, 1440, 48)},
        {"top, below the menu bar", E::top, primary(70), 900, Rect(0, 827, 1440, 48)},
        {"left, down to the screen's bottom", E::left, primary(0), 900, Rect(0, 0, 80, 875)},
        {"left, down to the Dock's top", E::left, primary(70), 900, Rect(0, 70, 80, 805)},
        {"left, beside a left Dock", E::left, primary(0, 60), 900, Rect(60, 0, 80, 875)},
        {"left, inset 11 is free", E::left, primary(0, 11), 900, Rect(0, 0, 80, 875)},
        {"right", E::right, primary(70), 900, Rect(1360, 70, 80, 805)},
        {"right, beside a right Dock", E::right, primary(0, 0, 60), 900, Rect(1300, 0, 80, 875)},
        {"no screens: flipped on 0", E::bottom, primary(0), 0, Rect(0, -900, 1440, 48)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarPlacement::barFrame(settings(c.edge), c.area, c.primaryHeight), c.expected) << c.name;

    // A second, taller display to the right is flipped on the primary display's height.
    DisplayArea second;
    // The lower edge is at -100 + 1080 = 980, beyond the primary display's 900, so the flipped y
    // is negative: 900 - 980 = -80.
    second.frame = Rect(1440, -100, 1920, 1080);
    second.visibleFrame = Rect(1440, -75, 1920, 1055);
    EXPECT_EQ(BarPlacement::barFrame(settings(E::bottom), second, 900), Rect(1440, -80, 1920, 48));
}

TEST(BarPlacement, ThicknessFollowsThemeAndSize) {
    auto s = settings(TaskbarEdge::bottom);
    s.size = TaskbarSize::small;
    EXPECT_EQ(BarPlacement::barFrame(s, primary(0), 900).height(), 32);
    s.edge = TaskbarEdge::right;
    EXPECT_EQ(BarPlacement::barFrame(s, primary(0), 900).width(), 64);
    s.theme = TaskbarTheme::windowsXP;
    EXPECT_EQ(BarPlacement::barFrame(s, primary(0), 900).width(), 104);
}

TEST(BarPlacement, PrimaryHeightIsTheFirstScreens) {
    // Without screens the height is 0, the value the "no screens" case above flips on.
    EXPECT_EQ(BarPlacement::primaryHeight({}), 0);
    platform::Screen a;
    a.frame = Rect(0, 0, 1440, 900);
    platform::Screen b;
    b.frame = Rect(1440, 0, 1920, 1200);
    EXPECT_EQ(BarPlacement::primaryHeight({a, b}), 900);
}

TEST(BarPlacement, MenuBarPushKeepsItsHysteresis) {
    using E = TaskbarEdge;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // nextPush returns the new push, or nothing when the current one may stay. The wanted push is
    // 0 for a bottom or side bar and for a negative or NaN height; it replaces the current one
    // only if they differ by more than 0.5.
    const struct {
        E edge;
        double given;
        double current;
        std::optional<double> expected;
    } cases[] = {
        {E::top, 24, 0, 24},
        {E::top, 24.5, 24, std::nullopt},  // exactly 0.5 apart
        {E::top, 24.6, 24, 24.6},
        {E::top, 0.4, 0, std::nullopt},
        {E::top, 0, 0.4, std::nullopt},  // falling from 0.4 to 0 leaves 0.4
        {E::top, 0, 0.6, 0},
        {E::top, -10, 24, 0},
        {E::top, nan, 24, 0},
        {E::bottom, 24, 0, std::nullopt},
        {E::left, 24, 0, std::nullopt},
        {E::right, 24, 10, 0},  // a side bar never keeps a push
    };
    for (const auto& c : cases)
        EXPECT_EQ(BarPlacement::nextPush(c.edge, c.given, c.current), c.expected)
            << static_cast<int>(c.edge) << " " << c.given << " from " << c.current;

    const Rect band(0, 827, 1440, 48);
    // y grows upwards here, so a push down by 24 lowers it: 827 - 24 = 803.
    EXPECT_EQ(BarPlacement::pushedFrame(band, E::top, 24), Rect(0, 803, 1440, 48));
    EXPECT_EQ(BarPlacement::pushedFrame(band, E::bottom, 24), band);
}

TEST(BarPlacement, HiddenFrameLeavesATwoPointStrip) {
    using E = TaskbarEdge;
    // The bar slides past its own edge by its thickness less 2: 46 for a 48 high bar, 78 for an 80
    // wide one. Its size stays the same.
    EXPECT_EQ(BarPlacement::hiddenFrame(Rect(0, 0, 1440, 48), E::bottom), Rect(0, -46, 1440, 48));
    EXPECT_EQ(BarPlacement::hiddenFrame(Rect(0, 827, 1440, 48), E::top), Rect(0, 873, 1440, 48));
    EXPECT_EQ(BarPlacement::hiddenFrame(Rect(0, 0, 80, 875), E::left), Rect(-78, 0, 80, 875));
    EXPECT_EQ(BarPlacement::hiddenFrame(Rect(1360, 0, 80, 875), E::right), Rect(1438, 0, 80, 875));
}

TEST(BarPlacement, ReportedFrameBecomesAScreenRectangle) {
    const Rect panel(1440, 70, 1920, 48);
    EXPECT_EQ(BarPlacement::screenFrame(Rect(100, 4, 48, 40), panel), Rect(1540, 74, 48, 40));
    EXPECT_EQ(BarPlacement::screenFrame(Rect(0, 0, 1920, 48), panel), panel);
}

}  // namespace
}  // namespace tamsel
