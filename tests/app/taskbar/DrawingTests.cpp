/*
 * Checks the arithmetic behind button feedback and animation: brightening a colour or a gradient,
 * and blending two drawings by a progress from 0 to 1. The blending is tried first on hand-built
 * drawings and then on two drawings produced by a real taskbar button, idle and active. Blending
 * pairs items by position, so both drawings need the same structure; otherwise the target is taken
 * whole.
 */
#include <gtest/gtest.h>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/TaskbarButtonView.h"
#include "tests/app/taskbar/FixedMeasure.h"

using namespace tamsel;

TEST(Color, BrightnessAddsToEachComponentWithinRange) {
    // The amount is added to red, green and blue and the sum is held within 0 to 1, so 0.875 +
    // 0.25 gives 1.0. Opacity stays at 0.4.
    EXPECT_EQ(Color::rgb(0.5, 0.875, 0.125, 0.4).brightened(0.25), Color::rgb(0.75, 1.0, 0.375, 0.4));
    EXPECT_EQ(Color::rgb(0.5, 0.125, 0.75).brightened(-0.25), Color::rgb(0.25, 0.0, 0.5));
    EXPECT_EQ(brightened(Fill{LinearGradient::vertical(Color::grey(0.5), Color::grey(0.25))}, 0.25),
              Fill{LinearGradient::vertical(Color::grey(0.75), Color::grey(0.5))});
}

TEST(Drawing, InterpolatesMatchingItemsAndJumpsOtherwise) {
    const Drawing from{{40, 36}, 1,
                       {ShapeItem{Rect(0, 0, 40, 36), ShapeKind::roundedRectangle, 5, Fill{Color::clear()}, {}, 0},
                        ImageItem{Rect(10, 10, 20, 20), platform::Image{}, false, Color::clear(), 1, 1},
                        ShapeItem{Rect(17, 31, 6, 3), ShapeKind::capsule, 0, Fill{Color::grey(0.6)}, {}, 0}},
                       {}};
    Drawing to = from;
    std::get<ShapeItem>(to.items[0]).fill = Color::white(0.2);
    std::get<ImageItem>(to.items[1]).scale = 0.8;
    std::get<ShapeItem>(to.items[2]).frame = Rect(12, 31, 16, 3);
    std::get<ShapeItem>(to.items[2]).fill = Color::rgb(0, 0.4, 1);

    const Drawing half = interpolated(from, to, 0.5);
    // Colour components and opacity blend separately: clear to white at 0.2 gives 0.5 grey at
    // opacity 0.1.
    EXPECT_EQ(std::get<ShapeItem>(half.items[0]).fill, Fill{Color::rgb(0.5, 0.5, 0.5, 0.1)});
    EXPECT_DOUBLE_EQ(std::get<ImageItem>(half.items[1]).scale, 0.9);
    // The x goes from 17 to 12 and the width from 6 to 16, so halfway is 14.5 and 11; the centre
    // stays at 20.
    EXPECT_EQ(std::get<ShapeItem>(half.items[2]).frame, Rect(14.5, 31, 11, 3));
    EXPECT_EQ(std::get<ShapeItem>(half.items[2]).fill, Fill{Color::rgb(0.3, 0.5, 0.8)});
    EXPECT_EQ(interpolated(from, to, 0), from);
    EXPECT_EQ(interpolated(from, to, 1), to);

    // A badge appearing changes the structure: the new drawing shows at once.
    Drawing withBadge = to;
    withBadge.items.insert(withBadge.items.begin() + 2, ShapeItem{Rect(20, 20, 15, 15), ShapeKind::capsule, 0, Fill{Color::rgb(1, 0, 0)}, {}, 0});
    EXPECT_EQ(interpolated(from, withBadge, 0.5), withBadge);
}

TEST(Drawing, ActivatingAButtonMovesItsMarkSmoothly) {
    TaskbarButtonView view;
    view.item.kind = TaskbarItem::Kind::app;
    view.item.isRunning = true;
    view.style = ThemeStyle(TaskbarTheme::windows11, platform::ColorScheme::light);
    view.metrics = TaskbarMetrics(TaskbarTheme::windows11, TaskbarSize::medium);
    TaskbarButtonView active = view;
    active.item.isActive = true;
    const FixedMeasure measure;
    const Drawing half = interpolated(view.drawing(measure, {}), active.drawing(measure, {}), 0.5);
    // The mark is the last item of the button's drawing, and its halfway frame equals the
    // hand-built case above.
    EXPECT_EQ(std::get<ShapeItem>(half.items.back()).frame, Rect(14.5, 31, 11, 3));
}
