/*
 * Fills a DiagnosticsStatus by hand and compares lines() with the exact report text, so a changed
 * word, order or number of lines fails here.
 */
#include <gtest/gtest.h>

#include "app/shell/DiagnosticsStatus.h"

using namespace tamsel;

TEST(DiagnosticsStatus, LinesInReportOrder) {
    DiagnosticsStatus status;
    status.accessibilityTrusted = true;
    status.displays = 2;
    status.bars = 1;
    status.settings.theme = TaskbarTheme::windowsXP;
    status.settings.edge = TaskbarEdge::left;
    status.settings.grouping = GroupingMode::groupWhenFull;
    status.settings.autoHide = true;
    status.dockChoice = "autoHideLeft";
    status.apps = 12;
    status.windows = 30;
    // Given in another order than the report expects: ⌃Esc ⌃⌥1 ⌃⌥T is byte order, so conflicts
    // reported as inserted would fail.
    status.shortcutConflicts = {"⌃⌥T", "⌃⌥1", "⌃Esc"};
    EXPECT_EQ(status.lines(),
              (std::vector<std::string>{"accessibility: true", "screen capture: false", "safe mode: false",
                                        "displays: 2, bars: 1, taskbar: on",
                                        "theme: windowsXP, edge: left, grouping: groupWhenFull, autohide: true",
                                        "dock: autoHideLeft", "apps: 12, windows: 30",
                                        "shortcut conflicts: ⌃Esc ⌃⌥1 ⌃⌥T"}));

    // Only the last word of the displays line changes, and an empty conflict list still keeps its
    // line at index 7.
    status.settings.showTaskbar = false;
    status.shortcutConflicts.clear();
    const auto lines = status.lines();
    EXPECT_EQ(lines[3], "displays: 2, bars: 1, taskbar: off");
    EXPECT_EQ(lines[7], "shortcut conflicts: ");
}
