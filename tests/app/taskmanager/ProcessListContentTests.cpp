/*
 * Checks what the process list shows, as plain data: cell texts, column layout, heat colours, row
 * state, context menu and action bar. The free functions are tested with literal values. The
 * fixture tests take rows from a sampled model, change a local copy of the row, and ask for its
 * content again. Selection and tab belong to the model, while the hovered process is passed in
 * with each call.
 */
#include <gtest/gtest.h>

#include "app/taskmanager/ProcessListContent.h"
#include "tests/app/taskmanager/TaskManagerFixture.h"

using namespace tamsel;
using namespace tamsel::ProcessListContent;

namespace {

class ProcessListContentTest : public test::TaskManagerFixture {
protected:
    TaskManagerLook modern{TaskbarTheme::windows11, true, platform::ColorScheme::light};
    TaskManagerLook classic{TaskbarTheme::windowsXP, true, platform::ColorScheme::light};
    // The parameter named row hides the function of the same name, so the call has to be
    // qualified.
    RowContent content(const ProcessRow& row, const TaskManagerLook& look, std::optional<int32_t> hovered = {}) {
        return ProcessListContent::row(row, model, look, hovered, mac.kernel);
    }
};

// Separators become "-", so that one comparison covers the titles, their order and where the
// groups divide.
std::vector<std::string> titles(const platform::Menu& menu) {
    std::vector<std::string> result;
    for (const auto& item : menu.items) result.push_back(item.kind == platform::MenuItem::Kind::separator ? "-" : item.title);
    return result;
}

}  // namespace

TEST(ProcessListText, PercentsAndKinds) {
    struct Case {
        std::optional<double> value;
        const char* expected;
    };
    // Input is already in percent. Below 10 one decimal is kept, and above that whole numbers are
    // shown. A value that rounds to 0.0 is written "0%", so 0.04 and 0.05 fall on different sides.
    // A missing value is a dash, not zero.
    const Case cases[] = {{std::nullopt, "—"}, {0.04, "0%"}, {0.05, "0.1%"}, {3.26, "3.3%"}, {9.94, "9.9%"},
                          {12.6, "13%"},       {100, "100%"}};
    for (const auto& c : cases) EXPECT_EQ(usagePercentText(c.value), c.expected) << c.expected;
    // Unlike the values above, the total is a share of 1: 0.0004 is 0.04 %, which rounds to
    // nothing.
    EXPECT_EQ(cpuTotalText(0.0004), "0%");
    // With a total of 0 there is nothing to divide by, so a dash stands for the unknown share.
    EXPECT_EQ(memoryTotalText(5, 0), "—");
    EXPECT_EQ(memoryTotalText(1, 4), "25%");
    EXPECT_EQ(kindLabel(ProcessKind::background), "Background");
}

TEST(ProcessListLayout, ColumnsOfEachTab) {
    const auto apps = columns(TaskManagerTab::apps, 500);
    ASSERT_EQ(apps.size(), 3u);
    // The name column takes what the fixed parts leave, here 316 points, and the next column
    // starts where it ends.
    EXPECT_EQ(apps[0].width, 500 - 16 - 72 - 96);
    EXPECT_EQ(apps[1].x, apps[0].width);
    EXPECT_EQ(apps[2].title, "Memory");

    const auto processes = columns(TaskManagerTab::processes, 700);
    std::vector<std::string> names;
    for (const auto& c : processes) names.push_back(c.title);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "PID", "User", "Kind", "CPU", "Memory"}));
    // A column without a sort key cannot be sorted by; User and Kind have none.
    EXPECT_FALSE(processes[2].sortKey);
    EXPECT_FALSE(processes[3].sortKey);
    EXPECT_EQ(processes[1].sortKey, ProcessSortKey::pid);
    // A narrow list keeps the fixed widths; the name gives way.
    EXPECT_EQ(columns(TaskManagerTab::processes, 100)[0].width, 0);
    EXPECT_EQ(columns(TaskManagerTab::processes, 100)[5].width, 96);

    EXPECT_EQ(headerHeight(TaskManagerLook(TaskbarTheme::windows11, true, platform::ColorScheme::light)), 40);
    EXPECT_EQ(headerHeight(TaskManagerLook(TaskbarTheme::windows7, true, platform::ColorScheme::light)), 24);
    EXPECT_FALSE(headerIsSemibold(TaskManagerLook(TaskbarTheme::windows10, true, platform::ColorScheme::light)));
    EXPECT_TRUE(headerIsSemibold(TaskManagerLook(TaskbarTheme::windows7, true, platform::ColorScheme::light)));
}

// Opacity is 0.12 + 0.55 × intensity, with the intensity limited to 0…1. So −1 and 0 both give
// 0.12, 2 gives 0.67, and 0.5 gives 0.395.
TEST(ProcessListLayout, HeatColour) {
    EXPECT_DOUBLE_EQ(heatColor(-1).opacity, 0.12);
    EXPECT_DOUBLE_EQ(heatColor(0).opacity, 0.12);
    EXPECT_DOUBLE_EQ(heatColor(2).opacity, 0.67);
    EXPECT_EQ(heatColor(0.5), Color::rgb(1.0, 0.82, 0.3, 0.12 + 0.275));
}

TEST_F(ProcessListContentTest, RowsDrawnByState) {
    model.setTab(TaskManagerTab::processes);
    sampleTwice();
    ProcessRow row = rowOf(300);  // 0.8 of a processor, 100 MB

    // Heat on, not selected: both cells shaded; the memory one by four times its share.
    auto c = content(row, modern);
    ASSERT_TRUE(c.cpuHeat);
    // 0.8 of one processor is 0.2 of the four in the machine, so the expected opacity is 0.23. The
    // tolerance allows for the load being derived from samples.
    EXPECT_NEAR(c.cpuHeat->opacity, 0.12 + 0.55 * 0.2, 0.01);
    ASSERT_TRUE(c.memoryHeat);
    EXPECT_EQ(c.memory, "100 MB");
    EXPECT_EQ(c.user, "tester");
    EXPECT_EQ(c.kind, "Background");
    EXPECT_EQ(c.icon.symbol, "app.dashed");
    EXPECT_EQ(c.count, "");
    EXPECT_FALSE(c.background);

    // A quarter of all memory or more: full intensity. At 0 % CPU: the faint heat.
    row.memoryBytes = model.memoryTotal() / 4;
    row.cpu = 0;
    c = content(row, modern);
    EXPECT_DOUBLE_EQ(c.memoryHeat->opacity, 0.67);
    EXPECT_DOUBLE_EQ(c.cpuHeat->opacity, 0.12);

    // Hovered, then selected: the selection wins and takes the heat away.
    EXPECT_EQ(content(row, modern, 300).background, modern.hover);
    model.setSelection(300);
    c = content(row, modern, 300);
    EXPECT_EQ(c.background, modern.selection);
    EXPECT_FALSE(c.cpuHeat);
    EXPECT_FALSE(c.memoryHeat);
    EXPECT_EQ(c.text, modern.foreground);
    // The classic selection is drawn in the accent with white text.
    c = content(row, classic);
    EXPECT_EQ(c.text, TaskManagerColor::fixed(Color::white()));
    EXPECT_EQ(c.countText, TaskManagerColor::fixed(Color::white()));
    // No heat map, no heat; a row without values shows dashes and no heat.
    model.setSelection(std::nullopt);
    // The selection is cleared first, because it would remove the heat by itself and hide the
    // effect of the look.
    EXPECT_FALSE(content(row, classic).cpuHeat);
    row.cpu.reset();
    row.memoryBytes.reset();
    c = content(row, modern);
    EXPECT_EQ(c.cpu, "—");
    EXPECT_EQ(c.memory, "—");
    EXPECT_FALSE(c.cpuHeat);
    EXPECT_FALSE(c.memoryHeat);

    // Root's process: its login name; an unknown user id: the number.
    EXPECT_EQ(content(rowOf(302), modern).user, "root");
    row.uid = 4242;
    EXPECT_EQ(content(row, modern).user, "4242");
}

TEST_F(ProcessListContentTest, NameCellExtras) {
    sampleTwice();
    ProcessRow app = rowOf(501);
    // Every process is reported as unresponsive, so the row's kind alone decides whether the note
    // appears: an app shows it, a background process does not.
    model.isUnresponsive = [](int32_t) { return true; };
    auto c = content(app, modern);
    EXPECT_TRUE(c.notResponding);
    EXPECT_EQ(c.icon.path, app.path);
    EXPECT_EQ(c.count, "");
    // The count includes the app itself, so one helper gives "(2)". Without helpers the text is
    // empty rather than "(1)".
    app.helperCount = 1;
    EXPECT_EQ(content(app, modern).count, "(2)");

    ProcessRow background = app;
    background.kind = ProcessKind::background;
    EXPECT_FALSE(content(background, modern).notResponding);
    background.kind = ProcessKind::system;
    EXPECT_EQ(content(background, modern).icon.symbol, "gearshape");
    ProcessRow pathless = app;
    pathless.path.reset();
    EXPECT_EQ(content(pathless, modern).icon.symbol, "app.dashed");
}

TEST_F(ProcessListContentTest, ContextMenuAndActionBar) {
    sampleTwice();
    int finder = 0;
    int copies = 0;
    const auto menu = contextMenu(rowOf(501), model, [&] { ++finder; }, [&] { ++copies; });
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"Switch To", "End Task", "Force Quit…", "-", "Show in Finder", "Copy PID"}));
    for (const auto& item : menu.items) EXPECT_TRUE(item.kind == platform::MenuItem::Kind::separator || item.enabled);

    model.setTab(TaskManagerTab::processes);
    const auto blocked = contextMenu(rowOf(1), model, [] {}, [] {});
    EXPECT_EQ(titles(blocked), (std::vector<std::string>{"End Task", "Force Quit…", "-", "Show in Finder", "Copy PID"}));
    // Indices count the separator, which is item 2; Show in Finder is therefore 3 and Copy PID 4.
    EXPECT_FALSE(blocked.items[0].enabled);
    EXPECT_FALSE(blocked.items[1].enabled);
    EXPECT_FALSE(blocked.items[3].enabled);  // launchd has no path here
    EXPECT_TRUE(blocked.items[4].enabled);

    // Nothing is selected yet, so ending is not offered. Process 1 keeps it that way even when
    // selected, whereas 300 allows it.
    auto bar = actionBar(model);
    EXPECT_TRUE(bar.note);
    EXPECT_FALSE(bar.showsSwitchTo);
    EXPECT_FALSE(bar.canEnd);
    model.setSelection(1);
    EXPECT_FALSE(actionBar(model).canEnd);
    model.setSelection(300);
    EXPECT_TRUE(actionBar(model).canEnd);
    EXPECT_FALSE(actionBar(model).showsSwitchTo);
    model.setTab(TaskManagerTab::apps);
    model.setSelection(501);
    bar = actionBar(model);
    EXPECT_FALSE(bar.note);
    EXPECT_TRUE(bar.showsSwitchTo);
    EXPECT_TRUE(bar.canEnd);
}
