/*
 * Checks what a click on a taskbar item does, how an item's focus state is updated, and which of
 * its windows counts as the primary one. The click action depends on the item's kind, process and
 * windows and on a flag that lets a click on the active item minimize or hide it. Focus marking
 * returns a changed copy, and the activity it sets is an input to the click decision. Small
 * builders supply items of one application with process id 42, so a test states just what differs.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ClickPolicy.h"

namespace tamsel {

// Readable failures.
void PrintTo(const TaskbarClickAction& a, std::ostream* os) {
    // Indexed by the numeric value of the kind, so the names must stay in the order of the enum
    // and cover each of its values.
    static const char* const names[] = {"launch",         "activateApp",   "hideApp",       "focusWindow",
                                        "minimizeWindow", "restoreWindow", "showWindowList"};
    *os << names[static_cast<int>(a.kind)] << "(" << a.bundleID.value_or("-") << ", " << a.path.value_or("-")
        << ", " << a.processID << ", " << a.windowID << ")";
}

}  // namespace tamsel

using namespace tamsel;
using Action = TaskbarClickAction;

namespace {

WindowRecord window(std::string id, bool focused = false, bool minimized = false) {
    WindowRecord w;
    w.id = std::move(id);
    w.processID = 42;
    w.minimized = minimized;
    w.isFocused = focused;
    return w;
}

TaskbarItem appItem(std::vector<WindowRecord> windows, bool active = false) {
    TaskbarItem item;
    item.id = "app:com.example.editor";
    item.kind = TaskbarItem::Kind::app;
    item.appKey = "com.example.editor";
    item.bundleID = "com.example.editor";
    item.processID = 42;
    item.appName = item.title = "Editor";
    item.appPath = "/Applications/Editor.app";
    item.windows = std::move(windows);
    item.isRunning = true;
    item.isActive = active;
    return item;
}

// Built on appItem, so a window button keeps the application's key and process id and differs in
// id, kind and its single window.
TaskbarItem windowItem(WindowRecord w, bool active) {
    TaskbarItem item = appItem({}, active);
    item.id = "win:" + w.id;
    item.kind = TaskbarItem::Kind::window;
    item.windows = {std::move(w)};
    return item;
}

std::vector<bool> focusFlags(const TaskbarItem& item) {
    std::vector<bool> flags;
    for (const auto& w : item.windows) flags.push_back(w.isFocused);
    return flags;
}

}  // namespace

// A launcher, an item that is not running and one without a process id all launch. Otherwise two
// or more windows open the list, and a single minimized window is restored whatever the flag. A
// single visible window is minimized only if the flag is on, the item active and the window
// focused, and is focused otherwise. With no windows, an active item is hidden if the flag is on;
// else the application is activated.
TEST(ClickPolicy, ActionTable) {
    const Action launchEditor = Action::launch("com.example.editor", "/Applications/Editor.app");
    TaskbarItem noProcess = appItem({window("a")});
    // isRunning stays true here, so the missing process id alone leads to a launch.
    noProcess.processID.reset();
    TaskbarItem placeholder = appItem({});
    placeholder.isRunning = false;
    placeholder.isPinned = true;
    TaskbarItem launcher = appItem({});
    launcher.kind = TaskbarItem::Kind::launcher;  // keeps its process id

    struct Case {
        const char* what;
        TaskbarItem item;
        bool minimizes;
        Action expected;
    } cases[] = {
        {"running but no process id", noProcess, true, launchEditor},
        {"pin placeholder of an app running elsewhere", placeholder, true, launchEditor},
        {"launcher with a process id", launcher, true, launchEditor},
        {"one minimized window, flag off", appItem({window("a", true, true)}, true), false, Action::restoreWindow("a")},
        {"one minimized window, flag on", appItem({window("a", true, true)}, true), true, Action::restoreWindow("a")},
        {"one window, flag off", appItem({window("a", true)}, true), false, Action::focusWindow("a")},
        {"active, focused, flag on", appItem({window("a", true)}, true), true, Action::minimizeWindow("a")},
        {"active, window not focused", appItem({window("a")}, true), true, Action::focusWindow("a")},
        {"focused window, button not active", appItem({window("a", true)}, false), true, Action::focusWindow("a")},
        {"active window button", windowItem(window("a", true), true), true, Action::minimizeWindow("a")},
        {"two windows", appItem({window("a"), window("b")}), true, Action::showWindowList()},
        {"two minimized windows", appItem({window("a", false, true), window("b", false, true)}), false,
         Action::showWindowList()},
        {"no windows, active, flag on", appItem({}, true), true, Action::hideApp(42)},
        {"no windows, active, flag off", appItem({}, true), false, Action::activateApp(42)},
        {"no windows, not active, flag on", appItem({}, false), true, Action::activateApp(42)},
    };
    for (const auto& c : cases) EXPECT_EQ(ClickPolicy::action(c.item, c.minimizes), c.expected) << c.what;
}

TEST(ClickPolicy, ActionsCompareCaseAndPayload) {
    EXPECT_NE(Action::focusWindow("a"), Action::minimizeWindow("a"));
    EXPECT_NE(Action::focusWindow("a"), Action::focusWindow("b"));
    EXPECT_NE(Action::activateApp(1), Action::hideApp(1));
    // An absent path and an empty one are different payloads.
    EXPECT_NE(Action::launch("x", std::nullopt), Action::launch("x", ""));
    EXPECT_EQ(Action::launch(std::nullopt, std::nullopt), Action::launch(std::nullopt, std::nullopt));
}

// The item is active if its process is the front one, and a window button needs its window focused
// as well. With a focused window id given, each window's flag becomes whether its id matches;
// without one, the flags are kept.
TEST(ClickPolicy, MarkingFocus) {
    const TaskbarItem two = appItem({window("a", true), window("b")}, true);

    // Frontmost and the focused window moves to b.
    TaskbarItem marked = ClickPolicy::markingFocus(two, 42, "b");
    EXPECT_TRUE(marked.isActive);
    EXPECT_EQ(focusFlags(marked), (std::vector<bool>{false, true}));

    // No focused window id: the flags stay as they were.
    marked = ClickPolicy::markingFocus(two, 7, std::nullopt);
    EXPECT_FALSE(marked.isActive);
    EXPECT_EQ(focusFlags(marked), (std::vector<bool>{true, false}));

    // No front process: every button with a process id turns inactive.
    EXPECT_FALSE(ClickPolicy::markingFocus(two, std::nullopt, std::nullopt).isActive);
    // The window id matches, but without a front process that is not enough.
    EXPECT_FALSE(ClickPolicy::markingFocus(windowItem(window("a", true), true), std::nullopt, "a").isActive);

    // An id matching no window clears every flag, and a window button is then inactive even
    // though its application is frontmost.
    const TaskbarItem win = windowItem(window("a", true), true);
    marked = ClickPolicy::markingFocus(win, 42, "zzz");
    EXPECT_EQ(focusFlags(marked), (std::vector<bool>{false}));
    EXPECT_FALSE(marked.isActive);
    marked = ClickPolicy::markingFocus(windowItem(window("a"), false), 42, "a");
    EXPECT_TRUE(marked.isActive);
    EXPECT_EQ(focusFlags(marked), (std::vector<bool>{true}));

    // A launcher never turns active; an item without a process is left exactly as it was.
    TaskbarItem launcher = appItem({}, true);
    launcher.kind = TaskbarItem::Kind::launcher;
    EXPECT_FALSE(ClickPolicy::markingFocus(launcher, 42, std::nullopt).isActive);
    TaskbarItem noProcess = two;
    noProcess.processID.reset();
    EXPECT_EQ(ClickPolicy::markingFocus(noProcess, 42, "b"), noProcess);

    // Everything but the focus state is copied.
    marked = ClickPolicy::markingFocus(two, 42, "a");
    // The item already had this focus state, so marking it again must give an equal item.
    EXPECT_EQ(marked, two);
}

// The first choice is the focused window unless it is minimized, then the first window that is not
// minimized, then the first of all. With a and b minimized and b focused, c is chosen if present,
// else a.
TEST(ClickPolicy, PrimaryWindow) {
    struct Case {
        const char* what;
        std::vector<WindowRecord> windows;
        std::optional<std::string> expected;
    } cases[] = {
        {"focused visible window", {window("a"), window("b", true)}, "b"},
        {"focused one minimized", {window("a", false, true), window("b", true, true), window("c")}, "c"},
        {"all minimized", {window("a", false, true), window("b", true, true)}, "a"},
        {"none focused", {window("a", false, true), window("b"), window("c")}, "b"},
        {"no windows", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto w = ClickPolicy::primaryWindow(appItem(c.windows));
        EXPECT_EQ(w ? std::optional<std::string>(w->id) : std::nullopt, c.expected) << c.what;
    }
}
