/*
 * Pins down the bar's arithmetic: the sizes that TaskbarMetrics derives from a theme and a size,
 * and the way TaskbarFit divides a row of items into shown and overflowing ones. Small builders
 * make items of the kinds that are measured differently, and tables of cases hold the expected
 * numbers. The fit tests hand a TaskbarMetrics object to TaskbarFit::fit, so a changed button
 * width in the metrics moves their expected splits too. The cases build their own items and
 * metrics, so they do not depend on running order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/TaskbarFit.h"
#include "core/TaskbarMetrics.h"
#include "tests/support/Values.h"

using namespace tamsel;

namespace {

using test::ids;

constexpr double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::nan("");

// The number ends up in the id, which the fit tests compare to see which items landed where. Items
// in one row therefore need different numbers.
TaskbarItem running(int n) {
    TaskbarItem item;
    item.id = "app:" + std::to_string(n);
    item.isRunning = true;
    return item;
}

TaskbarItem launcher(int n) {
    TaskbarItem item;
    item.id = "ql:" + std::to_string(n);
    item.kind = TaskbarItem::Kind::launcher;
    item.isPinned = true;
    return item;
}

// Starts from a running item and so shares its "app:" id: running(1) and placeholder(1) cannot be
// told apart by id in one row.
TaskbarItem placeholder(int n) {
    TaskbarItem item = running(n);
    item.isRunning = false;
    item.isPinned = true;
    return item;
}

std::vector<TaskbarItem> runningItems(int count) {
    std::vector<TaskbarItem> items;
    for (int i = 0; i < count; ++i) items.push_back(running(i));
    return items;
}

}  // namespace

TEST(TaskbarMetrics, ByThemeAndSize) {
    // The sizes are doubles compared exactly, so the derived widths must come out as whole
    // numbers, without a rounding remainder.
    struct Case {
        TaskbarTheme theme;
        TaskbarSize size;
        double bar, icon, button, labelled, vertical;
        double launcher, searchIcon, minimumLabeled;
    } cases[] = {
        {TaskbarTheme::windows11, TaskbarSize::small, 32, 18, 32, 168, 64, 23, 26, 96},
        {TaskbarTheme::windows10, TaskbarSize::medium, 40, 24, 40, 168, 72, 29, 32, 96},
        {TaskbarTheme::windows7, TaskbarSize::large, 48, 26, 48, 168, 80, 35, 38, 106},
        {TaskbarTheme::windowsXP, TaskbarSize::small, 32, 18, 32, 160, 104, 23, 26, 96},
        {TaskbarTheme::windowsXP, TaskbarSize::medium, 40, 24, 40, 160, 104, 29, 32, 96},
        {TaskbarTheme::windowsXP, TaskbarSize::large, 48, 26, 48, 160, 104, 35, 38, 106},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since the checks below are shared by all combinations of
        // theme and size.
        const std::string what = std::string(toString(c.theme)) + " " + std::string(toString(c.size));
        const TaskbarMetrics m(c.theme, c.size);
        EXPECT_EQ(m.barHeight, c.bar) << what;
        EXPECT_EQ(m.iconSize, c.icon) << what;
        EXPECT_EQ(m.buttonWidth, c.button) << what;
        EXPECT_EQ(m.labeledButtonWidth, c.labelled) << what;
        EXPECT_EQ(m.verticalWidth, c.vertical) << what;
        EXPECT_EQ(m.launcherWidth(), c.launcher) << what;
        EXPECT_EQ(m.searchWidth(SearchStyle::icon, c.theme), c.searchIcon) << what;
        EXPECT_EQ(m.minimumLabeledWidth(), c.minimumLabeled) << what;
    }
}

TEST(TaskbarMetrics, ThicknessSearchAndButtonWidths) {
    const TaskbarMetrics xp(TaskbarTheme::windowsXP, TaskbarSize::small);
    EXPECT_EQ(xp.thickness(TaskbarEdge::left), 104);
    EXPECT_EQ(xp.thickness(TaskbarEdge::right), 104);
    EXPECT_EQ(xp.thickness(TaskbarEdge::bottom), 32);
    EXPECT_EQ(xp.thickness(TaskbarEdge::top), 32);

    // The search box takes its theme from the argument, not from the one these metrics were made
    // with: the same object answers 240 for one theme and 200 for another.
    const TaskbarMetrics m(TaskbarTheme::windows11, TaskbarSize::large);
    EXPECT_EQ(m.searchWidth(SearchStyle::box, TaskbarTheme::windows10), 240);
    EXPECT_EQ(m.searchWidth(SearchStyle::box, TaskbarTheme::windows7), 200);
    EXPECT_EQ(m.searchWidth(SearchStyle::iconAndLabel, TaskbarTheme::windows11), 92);
    EXPECT_EQ(m.searchWidth(SearchStyle::hidden, TaskbarTheme::windows10), 0);

    EXPECT_EQ(m.buttonWidthFor(true), 168);
    EXPECT_EQ(m.buttonWidthFor(false), 48);
    // Only a running, non-launcher item takes the labelled width.
    EXPECT_EQ(m.width(running(1), true, 120), 120);
    // Without labels the offered width of 120 is ignored and the button stays at its plain 48.
    EXPECT_EQ(m.width(running(1), false, 120), 48);
    EXPECT_EQ(m.width(placeholder(1), true, 120), 48);
    EXPECT_EQ(m.width(launcher(1), true, 120), 35);
}

TEST(TaskbarMetrics, Capacity) {
    // The finite rows agree with a button plus a gap of 2: 500 / 50 gives 10 and 99 / 50 gives 1,
    // while with labels 500 / 170 gives 2. A length with no room still counts as one button.
    const TaskbarMetrics m(TaskbarTheme::windows11, TaskbarSize::large);
    struct Case {
        bool labels;
        double length;
        int64_t expected;
    } cases[] = {
        {false, 99, 1},
        {false, 500, 10},
        {true, 500, 2},
        {false, 0, 1},
        {false, -300, 1},
        // Outside the domain: clamped rather than undefined.
        {false, notANumber, 1},
        {false, -inf, 1},
        {false, inf, std::numeric_limits<int64_t>::max()},
        {false, 1e300, std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m.capacity(c.labels, c.length), c.expected) << c.labels << " " << c.length;
}

TEST(TaskbarFit, WorkedRows) {
    const TaskbarMetrics m(TaskbarTheme::windows11, TaskbarSize::large);
    const std::vector<TaskbarItem> mixed = {launcher(0), launcher(1), running(2), running(3)};
    // The width is reported without labels as well: 168 where the row fits, and the minimum of 106
    // as soon as it has to be split. With "share", three buttons of 129 and their gaps take 393 of
    // 400. In "walk stops", 40 of the 250 are kept free, so one button of 108 fits in 210 and a
    // second does not.
    struct Case {
        const char* what;
        std::vector<TaskbarItem> items;
        bool labels;
        double length;
        size_t shown;
        double labeledWidth;
    } cases[] = {
        {"five fit", runningItems(5), false, 300, 5, 168},
        {"seven overflow", runningItems(7), false, 300, 5, 106},
        {"share capped", runningItems(3), true, 600, 3, 168},
        {"share", runningItems(3), true, 400, 3, 129},
        {"share below minimum", runningItems(3), true, 300, 2, 106},
        {"too short for one", runningItems(3), false, 50, 1, 106},
        {"no items", {}, false, 100, 0, 168},
        {"launchers and running", mixed, true, 300, 4, 109},
        // A placeholder is not labelled: it keeps the plain width and leaves the share to the others.
        {"placeholder unlabelled", {placeholder(0), running(1), running(2)}, true, 400, 3, 168},
        // The split stops at the first item that does not fit; the narrow launcher after it is not tried.
        {"walk stops", {running(0), running(1), launcher(2)}, true, 250, 1, 106},
        // Not a number counts as no room at all; an endless bar fits everything.
        {"length not a number", runningItems(3), false, notANumber, 1, 106},
        {"endless length", runningItems(3), true, inf, 3, 168},
    };
    for (const auto& c : cases) {
        const TaskbarFit fit = TaskbarFit::fit(c.items, c.labels, c.length, 2, 38, m);
        // Both expected lists are cut from the input at one point, so the comparison also proves
        // that the order is kept and that no item is lost or doubled.
        const std::vector<TaskbarItem> shown(c.items.begin(), c.items.begin() + static_cast<long>(c.shown));
        const std::vector<TaskbarItem> overflow(c.items.begin() + static_cast<long>(c.shown), c.items.end());
        EXPECT_EQ(ids(fit.shown), ids(shown)) << c.what;
        EXPECT_EQ(ids(fit.overflow), ids(overflow)) << c.what;
        EXPECT_EQ(fit.labeledWidth, c.labeledWidth) << c.what;
    }
}

TEST(TaskbarFit, ReserveOnlyCountsWhenSplitting) {
    const TaskbarMetrics m(TaskbarTheme::windows11, TaskbarSize::large);
    // Six buttons need exactly 300; one point less and the split also keeps the gap and the
    // reserve free for the overflow button, which costs a sixth button, or two with a larger one.
    EXPECT_EQ(TaskbarFit::fit(runningItems(6), false, 300, 2, 38, m).shown.size(), 6u);
    // 299 less 2 and 38 leaves 259, room for five buttons at 50 each.
    EXPECT_EQ(TaskbarFit::fit(runningItems(6), false, 299, 2, 38, m).shown.size(), 5u);
    // With a reserve of 50 only 247 is left, and a fifth button would need 250.
    EXPECT_EQ(TaskbarFit::fit(runningItems(6), false, 299, 2, 50, m).shown.size(), 4u);
}
