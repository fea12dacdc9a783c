/*
 * Checks where a taskbar button is placed, how opaque it is and at what scale, as it enters,
 * leaves or slides at a given progress.
 */
#include "app/taskbar/ItemTransition.h"

#include <gtest/gtest.h>

namespace tamsel {
namespace {

TEST(ItemTransition, NewButtonsComeInFromTheBarsOwnEdge) {
    const Rect frame(100, 4, 40, 44);
    const struct {
        TaskbarEdge edge;
        Rect start;
    } cases[] = {
        {TaskbarEdge::bottom, Rect(100, 48, 40, 44)},
        {TaskbarEdge::top, Rect(100, -40, 40, 44)},
        {TaskbarEdge::left, Rect(60, 4, 40, 44)},
        {TaskbarEdge::right, Rect(140, 4, 40, 44)},
    };
    // The start lies one full button size towards the bar's edge: for the bottom 4 + 44 = 48, for
    // the left 100 - 40 = 60. Opacity starts at 0 while the scale stays 1.
    for (const auto& c : cases) {
        EXPECT_EQ(ItemTransition::inserted(frame, c.edge, 0), (ItemPlacement{c.start, 0, 1})) << toString(c.edge);
        EXPECT_EQ(ItemTransition::inserted(frame, c.edge, 1), (ItemPlacement{frame, 1, 1})) << toString(c.edge);
    }
    EXPECT_EQ(ItemTransition::inserted(frame, TaskbarEdge::bottom, 0.5).opacity, 0.5);
}

TEST(ItemTransition, LeavingButtonsFadeAndShrinkAndStayingOnesSlide) {
    const Rect frame(100, 4, 40, 44);
    EXPECT_EQ(ItemTransition::removed(frame, 0), (ItemPlacement{frame, 1, 1}));
    EXPECT_EQ(ItemTransition::removed(frame, 1), (ItemPlacement{frame, 0, 0.4}));
    // A quarter of the way from x 0 to x 100 is 25.
    EXPECT_EQ(ItemTransition::moved(Rect(0, 4, 40, 44), frame, 0.25), (ItemPlacement{Rect(25, 4, 40, 44), 1, 1}));
    EXPECT_EQ(ItemTransition::moved(Rect(0, 4, 40, 44), frame, 2).frame, frame) << "progress is clamped";
}

}  // namespace
}  // namespace tamsel
