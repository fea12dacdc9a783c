/*
 * Checks the order in which windows are offered and how a selection travels through them. The
 * recency list keeps the latest window first and sorts a given set of windows by it; the
 * navigation functions are stateless index arithmetic on a count.
 */
#include <gtest/gtest.h>

#include "core/SwitcherNavigation.h"
#include "core/WindowMRU.h"

using namespace tamsel;
using Ids = std::vector<std::string>;

TEST(WindowMRU, TouchMovesToTheFrontAndKeepsTheNewest200) {
    WindowMRU mru;
    for (const char* id : {"c", "b", "a"}) mru.touch(id);
    EXPECT_EQ(mru.ids, (Ids{"a", "b", "c"}));
    mru.touch("b");
    EXPECT_EQ(mru.ids, (Ids{"b", "a", "c"}));
    mru.touch("b");
    EXPECT_EQ(mru.ids, (Ids{"b", "a", "c"}));

    WindowMRU many;
    // Touching w0 to w200 makes 201 entries, one over the cap, so the oldest, w0, falls off the
    // end.
    for (int n = 0; n < 201; ++n) many.touch(std::string("w").append(std::to_string(n)));
    ASSERT_EQ(many.ids.size(), 200u);
    EXPECT_EQ(many.ids.front(), "w200");
    EXPECT_EQ(many.ids.back(), "w1");
}

TEST(WindowMRU, PruneDropAndOrder) {
    WindowMRU mru{{"a", "b", "c", "d"}};
    // Known windows first in recency order, then the unseen ones as given; closed ones are gone.
    EXPECT_EQ(mru.ordered({"x", "c", "y", "a"}), (Ids{"a", "c", "x", "y"}));
    EXPECT_EQ(mru.ordered({"z", "x"}), (Ids{"z", "x"}));
    EXPECT_EQ(mru.ordered({}), Ids{});

    // Pruning keeps the list's own recency order, not the argument's, and does not add the unknown
    // "q".
    mru.prune({"d", "b", "q"});
    EXPECT_EQ(mru.ids, (Ids{"b", "d"}));
    mru.prune({});
    EXPECT_TRUE(mru.ids.empty());

    WindowMRU dropped{{"a", "b", "c"}};
    dropped.dropLast(2);
    EXPECT_EQ(dropped.ids, Ids{"a"});
    dropped.dropLast(0);
    EXPECT_EQ(dropped.ids, Ids{"a"});
}

// The flag starts the selection at the last item instead of the second; with one item or none the
// index is 0.
TEST(SwitcherNavigation, InitialSelectionStepAndColumns) {
    EXPECT_EQ(SwitcherNavigation::initialSelection(1, false), 0);
    EXPECT_EQ(SwitcherNavigation::initialSelection(1, true), 0);
    EXPECT_EQ(SwitcherNavigation::initialSelection(0, true), 0);
    EXPECT_EQ(SwitcherNavigation::initialSelection(5, false), 1);
    EXPECT_EQ(SwitcherNavigation::initialSelection(5, true), 4);

    struct Step { int from, by, count, expected; };
    // Steps wrap in both directions, even by more than the count: 1 - 12 = -11, which is 4 modulo
    // 5. An empty list gives 0 instead of dividing by zero.
    for (const auto& s : {Step{0, -1, 5, 4}, Step{4, 1, 5, 0}, Step{2, 0, 0, 0}, Step{1, -12, 5, 4},
                          Step{3, 11, 5, 4}, Step{0, 1, 1, 0}})
        EXPECT_EQ(SwitcherNavigation::step(s.from, s.by, s.count), s.expected)
            << s.from << " by " << s.by << " of " << s.count;

    EXPECT_EQ(SwitcherNavigation::columns(0, 6), 1);
    EXPECT_EQ(SwitcherNavigation::columns(4, 6), 4);
    EXPECT_EQ(SwitcherNavigation::columns(9, 6), 6);
}

TEST(SwitcherNavigation, MoveRowInAGridOf7ItemsIn3Columns) {
    // 0 1 2
    // 3 4 5
    // 6
    struct Move { int from, rows, expected; };
    // Moving down past the end lands on the last item, as 5 + 3 = 8 becomes 6; moving up from the
    // first row stays put.
    for (const auto& m : {Move{1, 1, 4}, Move{4, 1, 6}, Move{6, 1, 6}, Move{1, -1, 1}, Move{5, -1, 2},
                          Move{0, 2, 6}, Move{2, 2, 6}, Move{5, 1, 6}, Move{6, -2, 0}, Move{3, 0, 3}})
        EXPECT_EQ(SwitcherNavigation::moveRow(m.from, m.rows, 3, 7), m.expected)
            << "from " << m.from << " by " << m.rows << " rows";
    EXPECT_EQ(SwitcherNavigation::moveRow(2, 1, 0, 7), 0);
    EXPECT_EQ(SwitcherNavigation::moveRow(2, 1, 3, 0), 0);
    // A last row that is full: moving down from it stays put.
    EXPECT_EQ(SwitcherNavigation::moveRow(4, 1, 3, 6), 4);
}
