/*
 * Checks the status item's menu and text through a launched coordinator, and the choice of a
 * display as a plain function of a list and a point. Menu handlers are run directly, as a click
 * would, and their effects are read from the fixture's factory, the settings store and the
 * simulated application. The text tests change settings first and then play a meter sample, so
 * both ways of updating the item are used.
 */
#include <gtest/gtest.h>

#include "app/shell/StatusMenu.h"
#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

// Flattens the top level to one string per entry, with "-" for a separator, so that order and
// grouping compare at once. Submenus appear by their own title only.
std::vector<std::string> statusMenuTitles(const platform::Menu& menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu.items)
        titles.push_back(item.kind == platform::MenuItem::Kind::separator ? "-" : item.title);
    return titles;
}

// The menu's entries in order, each command enabled, off and without a key; each runs its
// command through the coordinator.
TEST_F(Coordinator, TheStatusMenuOffersArrangementStartDesktopTaskManagerTaskbarSettingsAndQuit) {
    auto& c = launch();
    const platform::Menu menu = c.buildStatusMenu();
    EXPECT_FALSE(menu.autoenablesItems);
    EXPECT_EQ(statusMenuTitles(menu),
              (std::vector<std::string>{"Cascade windows", "Show windows side by side", "Show windows stacked",
                                        "Apply layout", "Workspaces", "Profiles", "-", "Start", "Show desktop",
                                        "Task Manager", "-", "Show the Taskbar", "Tamsel Settings…", "-",
                                        "Quit Tamsel"}));
    for (const char* title : {"Start", "Show desktop", "Task Manager", "Show the Taskbar", "Tamsel Settings…", "Quit Tamsel"}) {
        const platform::MenuItem* item = menu.find({title});
        ASSERT_TRUE(item) << title;
        EXPECT_TRUE(item->enabled) << title;
        EXPECT_EQ(item->state, platform::MenuItemState::off) << title;
        EXPECT_TRUE(item->keyEquivalent.empty()) << title;
    }

    // Leaves only calls made by the commands, which the count and the last entry checked below
    // depend on.
    factory.calls.clear();
    // The start menu opened here is what the Task Manager command later has to close.
    menu.find({"Start"})->handler();
    EXPECT_TRUE(factory.startMenu->visible);
    menu.find({"Show desktop"})->handler();
    EXPECT_TRUE(c.services().showDesktop().isShowingDesktop());
    menu.find({"Task Manager"})->handler();
    EXPECT_FALSE(factory.startMenu->visible) << "the popups close first";
    menu.find({"Tamsel Settings…"})->handler();
    EXPECT_EQ(factory.calls.count("task manager shown"), 1u);
    EXPECT_EQ(factory.calls.log.back(), "settings general");
    menu.find({"Quit Tamsel"})->handler();
    // The simulated application only counts the request, so the coordinator can still be used
    // below.
    EXPECT_EQ(mac.application.terminateRequests, 1) << "nothing to put back: quits without asking";

    // "Show the Taskbar" goes through the stored setting, whose application removes the item.
    change([](TaskbarSettings& s) { s.showTaskbar = false; });
    EXPECT_TRUE(factory.statusItem->isVisible());
    // Works on a newly built menu. The command changes the setting, and hiding the item follows
    // from that change.
    c.buildStatusMenu().find({"Show the Taskbar"})->handler();
    EXPECT_TRUE(c.store().settings().showTaskbar);
    EXPECT_FALSE(factory.statusItem->isVisible());

    // Once the coordinator is gone the commands do nothing.
    const platform::Menu kept = c.buildStatusMenu();
    // The menu outlives the coordinator here, as one still open could, so its handlers must cope
    // with their target being gone.
    coordinator.reset();
    factory.calls.clear();
    // Runs the top-level entries that have a handler. Entries inside submenus are not reached, and
    // quitting is left out, so the silence checked below covers the other commands.
    for (const auto& item : kept.items)
        if (item.handler && item.title != "Quit Tamsel") item.handler();
    EXPECT_TRUE(factory.calls.log.empty());
}

TEST(StatusMenuDisplay, TheDisplayUnderThePointerElseTheMainOneElseTheFirst) {
    // Fills in just the id, the main mark and the screen frame; the frame is x, y, width and
    // height.
    auto display = [](const char* id, Rect frame, bool isMain) {
        DisplayInfo info;
        info.area.id = id;
        info.area.isMain = isMain;
        info.screen.frame = frame;
        return info;
    };
    const DisplayInfo left = display("left", {0, 0, 1440, 900}, false);
    const DisplayInfo main = display("main", {1440, 0, 1920, 1080}, true);
    // Spans x from 1400 to 2200 and so covers parts of both others. The pointer at (1420, 100)
    // lies in this one and in left, which ends at 1440, but not in main, which starts there; left
    // wins by coming first in the list.
    const DisplayInfo overlapping = display("overlapping", {1400, 0, 800, 600}, false);
    const struct {
        const char* name;
        std::vector<DisplayInfo> displays;
        Point pointer;
        std::optional<std::string> chosen;
    } cases[] = {
        {"under the pointer", {left, main}, {100, 100}, "left"},
        {"the first of two under it", {left, overlapping, main}, {1420, 100}, "left"},
        {"off every display: the main one", {left, main}, {5000, 5000}, "main"},
        {"none marked main: the first", {left, overlapping}, {5000, 5000}, "left"},
        {"no display", {}, {0, 0}, std::nullopt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const auto chosen = StatusMenu::displayUnderPointer(k.displays, k.pointer);
        // Compares ids, with nothing standing for no display, so the empty list needs no case of
        // its own.
        EXPECT_EQ(chosen ? std::optional<std::string>(chosen->area.id) : std::nullopt, k.chosen);
    }
}

// The item's text: none while the taskbar shows or the meter is off; else the meter's two
// percent texts, "—" for a value not sampled yet. Set after every settings application and
// every sample.
TEST_F(Coordinator, TheStatusItemShowsTheMetersTextOnlyWhileTheTaskbarIsOffAndTheMeterSamples) {
    launch();
    // Percentages are rounded to whole numbers: 0.456 becomes 46%. The first case has both values
    // and still expects no text, because a visible taskbar outweighs the samples.
    const struct {
        const char* name;
        bool showTaskbar;
        bool meterOn;
        std::optional<double> cpu, memory;
        std::optional<std::string> text;
    } cases[] = {
        {"taskbar shown", true, true, 0.12, 0.456, std::nullopt},
        {"meter off: only the symbol", false, false, std::nullopt, std::nullopt, std::nullopt},
        {"nothing sampled yet", false, true, std::nullopt, std::nullopt, "\u2014 \u00B7 \u2014"},
        {"memory first", false, true, std::nullopt, 0.456, "\u2014 \u00B7 46%"},
        {"both sampled", false, true, 0.12, 0.456, "12% \u00B7 46%"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the last case's values before the settings are applied, since applying them
        // already sets the text from the meter.
        factory.meter->cpuValue.reset();
        factory.meter->memoryValue.reset();
        change([&](TaskbarSettings& s) {
            s.showTaskbar = k.showTaskbar;
            s.showResourceMeter = k.meterOn;
        });
        factory.meter->cpuValue = k.cpu;
        factory.meter->memoryValue = k.memory;
        // The callback must be in place even in the cases with the meter off or the taskbar shown;
        // calling it plays one sample.
        ASSERT_TRUE(factory.meter->onUpdate);
        factory.meter->onUpdate();
        EXPECT_EQ(factory.statusItem->text(), k.text);
        // Visibility follows the taskbar setting alone: with the meter off the item still shows,
        // without text.
        EXPECT_EQ(factory.statusItem->isVisible(), !k.showTaskbar);
    }
}

}  // namespace
}  // namespace tamsel::test
