/*
 * Checks how a desktop of pins, running applications and windows becomes the list of buttons on
 * one bar. Most tests start from the same desktop, change a few fields, build with an OrderTracker
 * and compare ids or whole items. The later ones build over earlier results, through predecessors,
 * reused storage, revisions or kept state, and expect what a plain build gives. The tracker is
 * shared state: a build ranks the keys it meets, so the order of builds and moves on one tracker
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/TaskbarLayout.h"
#include "tests/support/Values.h"

using namespace tamsel;
namespace Layout = tamsel::TaskbarLayout;

namespace {

using test::ids;

using Ids = std::vector<std::string>;

// Only an application with a bundle identifier gets a path, so the tool stands for a bare process
// without either.
RunningApp app(int32_t pid, std::optional<std::string> bundleID, std::string name, bool active = false) {
    RunningApp a;
    a.processID = pid;
    a.bundleID = std::move(bundleID);
    a.name = std::move(name);
    if (a.bundleID) a.bundlePath = "/Applications/" + a.name + ".app";
    a.isActive = active;
    return a;
}

WindowRecord window(std::string id, int32_t pid, std::optional<std::string> display, std::optional<std::string> title,
                    bool focused = false) {
    WindowRecord w;
    w.id = std::move(id);
    w.processID = pid;
    w.title = std::move(title);
    w.displayID = std::move(display);
    w.isFocused = focused;
    return w;
}

// The path lies under /Pinned and not /Applications, so a test can tell whether a button took its
// path from the pin or from the running process.
PinnedApp pin(const std::string& bundleID, const std::string& name) {
    return {bundleID, "/Pinned/" + name + ".app", name};
}

// Two displays, A (main) and B. The browser runs as two processes, the second active; the tool
// has no bundle identifier and a window without a display; the Finder has no window at all;
// mail's only window is on B; the editor has a window on each display. Notes is pinned but
// not running.
TaskbarInput desktop() {
    // Later tests change entries by position, such as running[3] for process 301 or windows[1] for
    // w2. Adding or reordering entries here changes what those tests do.
    TaskbarInput in;
    in.pinned = {pin("com.example.browser", "Browser"), pin("com.example.mail", "Mail"),
                 pin("com.apple.finder", "Finder"), pin("com.example.notes", "Notes")};
    // The order counts: a new tracker ranks applications as they come here, so the editor gets 1,
    // the Finder 2, the browser 3, the tool 4 and mail 5.
    in.running = {app(100, "com.example.editor", "Editor"), app(200, "com.apple.finder", "Finder"),
                  app(300, "com.example.browser", "Browser"), app(301, "com.example.browser", "Browser", true),
                  app(400, std::nullopt, "tool"), app(500, "com.example.mail", "Mail")};
    in.windows = {window("w1", 100, "A", "Notes.txt"), window("w2", 300, "A", "Page 1"),
                  window("w3", 301, "A", "Page 2", true), window("w4", 400, std::nullopt, ""),
                  window("w5", 500, "B", "Inbox"), window("w6", 100, "B", "Other.txt")};
    in.options.windowsAvailable = true;
    in.options.displayID = "A";
    in.options.isMainBar = true;
    return in;
}

// The bar that is not the main one belongs to display B, where mail and the editor have one window
// each.
TaskbarInput bar(bool main, bool quickLaunch, bool windowsAvailable) {
    TaskbarInput in = desktop();
    in.options.isMainBar = main;
    in.options.displayID = main ? "A" : "B";
    in.options.separateQuickLaunch = quickLaunch;
    in.options.windowsAvailable = windowsAvailable;
    return in;
}

const TaskbarItem& find(const std::vector<TaskbarItem>& items, const std::string& id) {
    for (const auto& item : items)
        if (item.id == id) return item;
    // The result is a reference, so a missing id needs an object that outlives the call. The
    // failure is recorded and the test goes on with an empty item instead of stopping.
    static const TaskbarItem none;
    ADD_FAILURE() << "no item " << id;
    return none;
}

Ids windowIDs(const TaskbarItem& item) {
    Ids out;
    for (const auto& w : item.windows) out.push_back(w.id);
    return out;
}

}  // namespace

TEST(TaskbarLayout, FixtureDesktopInEveryMode) {
    const std::string browser = "app:com.example.browser", mail = "app:com.example.mail",
                      finder = "app:com.apple.finder", notes = "app:com.example.notes",
                      editor = "app:com.example.editor", tool = "app:pid:400";
    const std::string qlBrowser = "ql:com.example.browser", qlMail = "ql:com.example.mail",
                      qlFinder = "ql:com.apple.finder", qlNotes = "ql:com.example.notes";
    // Pins come first in their own order and the rest follows by rank. In the first row mail,
    // whose window is on B, and the Finder, which has none, stay as placeholders because they are
    // pinned. With quick launch apart the pins become launchers, on the main bar alone, and those
    // two lose their buttons while windows are known.
    struct Case {
        const char* what;
        bool main, quickLaunch, windowsAvailable;
        Ids grouped, perWindow;
    } cases[] = {
        {"main bar", true, false, true,
         {browser, mail, finder, notes, editor, tool},
         {"win:w2", "win:w3", mail, finder, notes, "win:w1", "win:w4"}},
        {"main bar, no window list", true, false, false,
         {browser, mail, finder, notes, editor, tool},
         {browser, mail, finder, notes, editor, tool}},
        {"main bar, quick launch", true, true, true,
         {qlBrowser, qlMail, qlFinder, qlNotes, editor, browser, tool},
         {qlBrowser, qlMail, qlFinder, qlNotes, "win:w1", "win:w2", "win:w3", "win:w4"}},
        {"main bar, quick launch, no window list", true, true, false,
         {qlBrowser, qlMail, qlFinder, qlNotes, editor, finder, browser, tool, mail},
         {qlBrowser, qlMail, qlFinder, qlNotes, editor, finder, browser, tool, mail}},
        {"other bar", false, false, true,
         {browser, mail, finder, notes, editor},
         {browser, "win:w5", finder, notes, "win:w6"}},
        {"other bar, no window list", false, false, false,
         {browser, mail, finder, notes},
         {browser, mail, finder, notes}},
        {"other bar, quick launch", false, true, true, {editor, mail}, {"win:w6", "win:w5"}},
        {"other bar, quick launch, no window list", false, true, false, {}, {}},
    };
    for (const auto& c : cases) {
        const TaskbarInput in = bar(c.main, c.quickLaunch, c.windowsAvailable);
        // The capacity is measured against the whole row, with launchers and placeholders: the
        // quick launch row has 8 buttons, so 8 keeps its windows apart and 7 groups them.
        const auto count = static_cast<int64_t>(c.perWindow.size());
        // Grouping when full starts only once the row is longer than the capacity, and without a
        // capacity it does not start at all. Never grouping ignores even a capacity of 0.
        struct Mode {
            GroupingMode grouping;
            std::optional<int64_t> capacity;
            const Ids& expected;
        } modes[] = {
            {GroupingMode::groupByApp, std::nullopt, c.grouped},
            {GroupingMode::neverGroup, 0, c.perWindow},
            {GroupingMode::groupWhenFull, std::nullopt, c.perWindow},
            {GroupingMode::groupWhenFull, count, c.perWindow},
            {GroupingMode::groupWhenFull, count - 1, c.grouped},
        };
        for (const auto& m : modes) {
            // A new tracker for each mode, so that ranks given in one mode cannot settle the order
            // in the next.
            OrderTracker order;
            // In the message -99 stands for no capacity, which keeps it apart from the -1 that the
            // empty row tries.
            EXPECT_EQ(ids(Layout::items(in, m.grouping, order, m.capacity)), m.expected)
                << c.what << ", " << toString(m.grouping) << ", capacity " << m.capacity.value_or(-99);
        }
    }
}

TEST(TaskbarLayout, AppButtonOfSeveralProcesses) {
    OrderTracker order;
    // The flag asks for one button per application. The browser's two processes share a bundle
    // identifier and so end up in one button, with the windows of both.
    const auto items = Layout::build(desktop(), true, order);

    const TaskbarItem& browser = find(items, "app:com.example.browser");
    EXPECT_EQ(browser.kind, TaskbarItem::Kind::app);
    EXPECT_EQ(browser.processID, 301);  // the active process
    EXPECT_TRUE(browser.isActive);
    EXPECT_TRUE(browser.isPinned);
    EXPECT_TRUE(browser.isRunning);
    EXPECT_EQ(windowIDs(browser), (Ids{"w2", "w3"}));

    // Neither process active: the first one, and the button is not active.
    TaskbarInput in = desktop();
    // The entry at 3 is process 301, the only active one on this desktop.
    in.running[3].isActive = false;
    // The list gets a name because the reference taken from it below must not outlive it.
    const auto rebuilt = Layout::build(in, true, order);
    const TaskbarItem& idle = find(rebuilt, "app:com.example.browser");
    EXPECT_EQ(idle.processID, 300);
    EXPECT_FALSE(idle.isActive);

    const TaskbarItem& tool = find(items, "app:pid:400");
    // Without a bundle identifier the process id makes the key, so two such processes would not be
    // grouped together.
    EXPECT_EQ(tool.appKey, "pid:400");
    EXPECT_EQ(tool.bundleID, std::nullopt);
    EXPECT_EQ(tool.appPath, std::nullopt);
    EXPECT_FALSE(tool.isPinned);
}

TEST(TaskbarLayout, WindowButtons) {
    OrderTracker order;
    // Here each window that passes the filter becomes a button, and what belongs to the
    // application has to be carried over to it.
    const auto items = Layout::build(desktop(), false, order);

    const TaskbarItem& page1 = find(items, "win:w2");
    const TaskbarItem& page2 = find(items, "win:w3");
    EXPECT_EQ(page1.kind, TaskbarItem::Kind::window);
    EXPECT_EQ(page1.processID, 300);  // the window's own process, not the group's primary
    EXPECT_EQ(page1.appKey, "com.example.browser");
    EXPECT_EQ(page1.title, "Page 1");
    EXPECT_EQ(windowIDs(page1), (Ids{"w2"}));
    // The pin belongs to the application, but its window buttons are marked as pinned too.
    EXPECT_TRUE(page1.isPinned);
    EXPECT_FALSE(page1.isActive);  // its owner is not the active process
    EXPECT_TRUE(page2.isActive);   // active owner, focused window

    // An empty title falls back to the owner's name.
    EXPECT_EQ(find(items, "win:w4").title, "tool");
}

TEST(TaskbarLayout, PinPlaceholdersAndLaunchers) {
    OrderTracker order;
    const auto items = Layout::build(desktop(), true, order);

    // Mail runs, but its only window is on the other display.
    const TaskbarItem& mail = find(items, "app:com.example.mail");
    // The placeholder still knows the process and its path. Whether it counts as running is
    // decided by what this bar shows, so a process id alone does not mean that isRunning is set.
    EXPECT_EQ(mail.processID, 500);
    EXPECT_EQ(mail.appPath, "/Applications/Mail.app");
    EXPECT_FALSE(mail.isRunning);
    EXPECT_TRUE(mail.isPinned);
    EXPECT_TRUE(mail.windows.empty());

    // Nothing runs here that could supply a name, a title or a path, so all three come from the
    // pin.
    const TaskbarItem& notes = find(items, "app:com.example.notes");
    EXPECT_EQ(notes.processID, std::nullopt);
    EXPECT_EQ(notes.appName, "Notes");
    EXPECT_EQ(notes.title, "Notes");
    EXPECT_EQ(notes.appPath, "/Pinned/Notes.app");

    // A running process without a bundle path keeps the pin's path.
    TaskbarInput in = desktop();
    // The entry at 5 is mail, whose path normally wins over the pin's.
    in.running[5].bundlePath.reset();
    // The temporary list lives until the end of the whole statement, long enough for the path to
    // be compared.
    EXPECT_EQ(find(Layout::build(in, true, order), "app:com.example.mail").appPath, "/Pinned/Mail.app");

    in = desktop();
    in.options.separateQuickLaunch = true;
    const auto quick = Layout::build(in, true, order);
    // The launcher stays free of the process even though the browser is running: it carries the
    // pin's data and no process id.
    const TaskbarItem& launcher = find(quick, "ql:com.example.browser");
    EXPECT_EQ(launcher.kind, TaskbarItem::Kind::launcher);
    EXPECT_EQ(launcher.processID, std::nullopt);
    EXPECT_EQ(launcher.appPath, "/Pinned/Browser.app");
    EXPECT_TRUE(launcher.isPinned);
    EXPECT_FALSE(launcher.isRunning);
    // The running button of a pinned application stands apart from its launcher.
    EXPECT_FALSE(find(quick, "app:com.example.browser").isPinned);
}

TEST(TaskbarLayout, DisplayFilter) {
    // A window without a display belongs to the main bar alone, unless the bar itself has no
    // display. In that case nothing is filtered and being the main bar makes no difference.
    struct Case {
        const char* what;
        std::optional<std::string> barDisplay, windowDisplay;
        bool main, passes;
    } cases[] = {
        {"bar without display", std::nullopt, "B", false, true},
        {"bar without display, window without", std::nullopt, std::nullopt, false, true},
        {"same display", "A", "A", false, true},
        {"other display", "A", "B", true, false},
        {"window without display, main bar", "A", std::nullopt, true, true},
        {"window without display, other bar", "A", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        TaskbarInput in;
        in.options.displayID = c.barDisplay;
        in.options.isMainBar = c.main;
        EXPECT_EQ(Layout::passesDisplayFilter(window("w", 1, c.windowDisplay, "t"), in), c.passes) << c.what;
    }

    // A bar without a display shows every window of every display.
    TaskbarInput in = desktop();
    in.options.displayID.reset();
    in.options.isMainBar = false;
    OrderTracker order;
    // Mail now shows its window in place of the placeholder, and w4, which has no display, appears
    // although this is not the main bar. The Finder and Notes keep their pinned places without
    // windows.
    EXPECT_EQ(ids(Layout::build(in, false, order)),
              (Ids{"win:w2", "win:w3", "win:w5", "app:com.apple.finder", "app:com.example.notes", "win:w1", "win:w6",
                   "win:w4"}));
}

TEST(TaskbarLayout, KeepRule) {
    // The groups are put together by hand, so the rule is tested apart from the grouping. The last
    // member is set for an application whose windows are all on other displays, which is what
    // tells it from a windowless one.
    const WindowRecord barWindow = window("w", 1, "A", "t");
    const WindowRecord* barWindows[] = {&barWindow};
    Layout::AppGroup withBarWindow{"a", "a", {app(1, "a", "A")}, barWindows, true};
    Layout::AppGroup windowsElsewhere{"a", "a", {app(1, "a", "A")}, {}, true};
    Layout::AppGroup windowless{"a", "a", {app(1, "a", "A")}, {}, false};
    Layout::AppGroup finder{"com.apple.finder", "com.apple.finder", {app(1, "com.apple.finder", "Finder")}, {}, false};
    // Windows elsewhere rule a group out while windows are known, on the main bar too. A
    // windowless application stays on the main bar unless it is to be hidden, but the Finder goes
    // even without that option. When windows are unknown, the main bar keeps both.
    struct Case {
        const char* what;
        const Layout::AppGroup& group;
        bool windowsAvailable, main, hideWindowless, keeps;
    } cases[] = {
        {"windows on this bar, other bar", withBarWindow, true, false, true, true},
        {"windows elsewhere, main bar", windowsElsewhere, true, true, false, false},
        {"windows elsewhere, other bar", windowsElsewhere, true, false, false, false},
        {"windowless, main bar", windowless, true, true, false, true},
        {"windowless, other bar", windowless, true, false, false, false},
        {"windowless, hidden", windowless, true, true, true, false},
        {"windowless, hidden, but windows unknown", windowless, false, true, true, true},
        {"Finder without windows", finder, true, true, false, false},
        {"Finder, windows unknown", finder, false, true, false, true},
        {"windows unknown, other bar", windowless, false, false, false, false},
    };
    for (const auto& c : cases) {
        TaskbarInput in;
        in.options.windowsAvailable = c.windowsAvailable;
        in.options.isMainBar = c.main;
        in.options.hideWindowlessApps = c.hideWindowless;
        EXPECT_EQ(Layout::keepsGroup(c.group, in), c.keeps) << c.what;
    }
}

TEST(TaskbarLayout, ExclusionsAndPinMatching) {
    // An excluded identifier takes both the running application and its pin.
    TaskbarInput in = desktop();
    in.options.excludedBundleIDs = {"com.example.browser"};
    OrderTracker order;
    EXPECT_EQ(ids(Layout::build(in, true, order)), (Ids{"app:com.example.mail", "app:com.apple.finder",
                                                         "app:com.example.notes", "app:com.example.editor",
                                                         "app:pid:400"}));

    // A pin never matches a process key (real bundle identifiers hold no colon), and a
    // repeated pin gives one button.
    in = desktop();
    // The first pin carries the very text that the tool's process uses as its key. If they were
    // matched, the tool would move to the front and lose its own button.
    in.pinned = {pin("pid:400", "Tool"), pin("com.example.editor", "Editor"), pin("com.example.editor", "Again")};
    OrderTracker order2;
    const auto items = Layout::build(in, true, order2);
    // The same id appears twice, once for the placeholder of the pin and once for the running
    // tool. A list of buttons may therefore hold equal ids, and the flags checked below tell the
    // two apart.
    EXPECT_EQ(ids(items), (Ids{"app:pid:400", "app:com.example.editor", "app:com.example.browser", "app:pid:400"}));
    EXPECT_FALSE(items[0].isRunning);
    EXPECT_TRUE(items[3].isRunning);

    // Hiding windowless applications drops them only while windows are known.
    in = desktop();
    // With the pins gone no placeholder can stand in for a dropped application, so what is missing
    // from the list was really left out.
    in.pinned.clear();
    in.options.hideWindowlessApps = true;
    in.running.push_back(app(600, "com.example.idle", "Idle"));
    OrderTracker order3;
    EXPECT_EQ(ids(Layout::build(in, true, order3)),
              (Ids{"app:com.example.editor", "app:com.example.browser", "app:pid:400"}));
    // A missing list says nothing about which applications have windows, so all six come back, in
    // the order in which they run. The tracker is the one used before, which had ranked the
    // dropped ones as well.
    in.options.windowsAvailable = false;
    EXPECT_EQ(ids(Layout::build(in, true, order3)),
              (Ids{"app:com.example.editor", "app:com.apple.finder", "app:com.example.browser", "app:pid:400",
                   "app:com.example.mail", "app:com.example.idle"}));
}

TEST(TaskbarLayout, UserOrder) {
    TaskbarInput in = desktop();
    // One pin is enough to show that mail leads although its rank is 5. The Finder gets a rank too
    // but has no window and no pin, so it has no button.
    in.pinned = {pin("com.example.mail", "Mail")};
    in.options.displayID.reset();

    // A new tracker: applications in running order, then windows in window-list order.
    OrderTracker order;
    EXPECT_EQ(ids(Layout::build(in, false, order)),
              (Ids{"win:w5", "win:w1", "win:w6", "win:w2", "win:w3", "win:w4"}));
    // Applications and windows draw from one series of numbers: the five applications take 1 to 5,
    // with the two browser processes sharing one, and the windows w1 to w6 take 6 to 11.
    EXPECT_EQ(order.rank("app:com.example.editor"), 1.0);
    EXPECT_EQ(order.rank("app:com.example.mail"), 5.0);
    EXPECT_EQ(order.rank("win:w6"), 11.0);

    // Drags move applications and windows; the pinned application keeps its pin's place.
    order.move("app:pid:400", "app:com.example.editor");
    // The window ends up below the 7 of w2, and since windows are ordered within their
    // application, this turns the browser's two around and leaves the others in place.
    order.move("win:w3", "win:w2");
    order.move("win:w6", "win:w1");
    order.move("app:com.example.mail", "app:pid:400");
    // The tool now comes before the editor, and its window moves with it although that was not
    // dragged: the application's rank decides first, the window's own rank second.
    EXPECT_EQ(ids(Layout::build(in, false, order)),
              (Ids{"win:w5", "win:w4", "win:w6", "win:w1", "win:w3", "win:w2"}));
    // The windows inside a grouped button follow the ranks as well, not the window list, where w1
    // comes before w6.
    EXPECT_EQ(windowIDs(find(Layout::build(in, true, order), "app:com.example.editor")), (Ids{"w6", "w1"}));

    // Windows are ranked even while the window list is unavailable, and pruning keeps what runs.
    in.windows.push_back(window("w7", 100, "A", "New"));
    in.options.windowsAvailable = false;
    // The result is not needed. The call is made because building gives the new window its rank.
    Layout::build(in, true, order);
    EXPECT_TRUE(order.ranks().contains("win:w7"));
    const auto keys = Layout::orderKeys(in.running, in.windows);
    // Six processes make five keys, as the browser counts once, and the window list has grown to
    // seven.
    EXPECT_EQ(keys.size(), 5u + 7u);
    EXPECT_TRUE(keys.contains("app:pid:400"));
    EXPECT_TRUE(keys.contains("app:com.example.browser"));
    order.prune(keys);
    // Pruning adds nothing, so equal counts mean that each of these keys had been ranked by the
    // builds before.
    EXPECT_EQ(order.count(), keys.size());
}

// However the previous buttons stand, in the same order, reversed, with others between them
// or without some, each button finds the one with its id and nothing else.
TEST(TaskbarLayout, ButtonsFindTheirPredecessorsWhereverTheyStand) {
    TaskbarInput in = desktop();
    // Without a display mail's window gets a button too, so more of the buttons have a window list
    // that can be shared.
    in.options.displayID.reset();
    OrderTracker order;
    const std::vector<TaskbarItem> built = Layout::build(in, false, order);
    ASSERT_GE(built.size(), 4u);
    // A button gone since, with the windows of another: taking its list would be wrong.
    const auto stranger = [&](int n) {
        // A copy of a real button with another id, so a search that went by kind, application or
        // position would take it for the right one.
        TaskbarItem item = built[0];
        item.id = "win:gone" + std::to_string(n);
        item.windows = {window("gone", 1, "A", "Old")};
        return item;
    };
    struct Case {
        const char* what;
        std::function<std::vector<TaskbarItem>()> before;
    } cases[] = {
        {"in the same order", [&] { return built; }},
        {"reversed", [&] { return std::vector<TaskbarItem>(built.rbegin(), built.rend()); }},
        {"with many others before each",
         [&] {
             std::vector<TaskbarItem> list;
             for (const TaskbarItem& item : built) {
                 // The number comes from the length of the list so far, which gives each stranger
                 // an id of its own.
                 for (int n = 0; n < 6; ++n) list.push_back(stranger(static_cast<int>(list.size())));
                 list.push_back(item);
             }
             return list;
         }},
        {"without every other one",
         [&] {
             std::vector<TaskbarItem> list;
             // Half of the buttons have no predecessor now and must make their own lists, without
             // taking that of a neighbour.
             for (size_t i = 0; i < built.size(); i += 2) list.push_back(built[i]);
             return list;
         }},
    };
    for (const auto& c : cases) {
        // The build is given a pointer to this list, so it needs a name and must live through the
        // call.
        const std::vector<TaskbarItem> before = c.before();
        const auto after = Layout::build(in, false, order, Layout::Predecessors{&before});
        EXPECT_EQ(after, built) << c.what;
        for (const TaskbarItem& item : after) {
            const auto was = std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.id == item.id; });
            // Equal items need not share anything, as equality looks at the contents. Sharing is
            // therefore checked apart from the comparison above.
            const bool shares = was != before.end() && !item.windows.empty() && was->windows.sharesWith(item.windows);
            EXPECT_EQ(shares, was != before.end() && !item.windows.empty()) << c.what << ", " << item.id;
        }
    }
}

TEST(TaskbarLayout, ButtonsShareTheWindowsOfTheirPredecessors) {
    // Each change leaves the items equal to a build without predecessors; the buttons whose
    // windows it touched get lists of their own, the others share their predecessor's.
    struct Case {
        // The ids of both groupings stand in one list: a changed title touches the browser's
        // button when grouped and w2's own when not. An id that does not occur in a grouping has
        // no effect there.
        const char* what;
        void (*change)(TaskbarInput&);
        Ids fresh;
    } cases[] = {
        {"nothing", [](TaskbarInput&) {}, {}},
        {"a title", [](TaskbarInput& in) { in.windows[1].title = "Page 9"; }, {"app:com.example.browser", "win:w2"}},
        {"the focus",
         [](TaskbarInput& in) {
             // The focus is stored in the window records, so losing it changes w3 just as gaining
             // it changes w1, and both owners need new lists.
             in.windows[2].isFocused = false;
             in.windows[0].isFocused = true;
         },
         {"app:com.example.editor", "app:com.example.browser", "win:w1", "win:w3"}},
        {"a window gone", [](TaskbarInput& in) { in.windows.erase(in.windows.begin() + 1); },
         {"app:com.example.browser"}},
        {"a window come", [](TaskbarInput& in) { in.windows.push_back(window("w7", 100, "A", "New")); },
         {"app:com.example.editor", "win:w7"}},
        {"an application's name only", [](TaskbarInput& in) { in.running[0].name = "Writer"; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool grouped : {true, false}) {
            TaskbarInput in = desktop();
            in.options.displayID.reset();
            OrderTracker order;
            std::vector<TaskbarItem> before = Layout::build(in, grouped, order);
            // The first and the last button stand in the bar's overflow.
            std::vector<TaskbarItem> overflow{before.front(), before.back()};
            before.erase(before.begin());
            before.pop_back();
            c.change(in);
            const auto after = Layout::build(in, grouped, order, Layout::Predecessors{&before, &overflow});
            // The comparison uses the same tracker, which has ranked a newly opened window by now,
            // so both builds see the same order.
            EXPECT_EQ(after, Layout::build(in, grouped, order));
            for (const TaskbarItem& item : after) {
                bool shared = false;
                for (const auto* list : {&before, &overflow})
                    for (const TaskbarItem& was : *list)
                        if (was.id == item.id) shared = !was.windows.empty() && was.windows.sharesWith(item.windows);
                const bool fresh = std::find(c.fresh.begin(), c.fresh.end(), item.id) != c.fresh.end();
                // A button without windows has nothing to share. For the others sharing must be
                // present or absent exactly as the case says, so copying too much fails as well as
                // sharing too much.
                EXPECT_EQ(shared, !fresh && !item.windows.empty()) << item.id << (grouped ? " grouped" : "");
            }
        }
    }
}

// A build written over older buttons equals one made from nothing, whatever the list held: the
// bar's last buttons, more than are needed, or buttons of another kind with every field set.
// The buttons whose windows did not change still share their predecessors' lists.
TEST(TaskbarLayout, ABuildOverOldButtonsEqualsAFreshOne) {
    struct Change {
        const char* what;
        void (*apply)(TaskbarInput&);
    } changes[] = {
        {"nothing", [](TaskbarInput&) {}},
        {"a title", [](TaskbarInput& in) { in.windows[1].title = "A much longer title than before"; }},
        {"a title emptied", [](TaskbarInput& in) { in.windows[0].title = ""; }},
        {"a move to the other display", [](TaskbarInput& in) { in.windows[0].displayID = "B"; }},
        {"a resize", [](TaskbarInput& in) { in.windows[2].frame = Rect(0, 0, 300, 200); }},
        {"a raise", [](TaskbarInput& in) { std::rotate(in.windows.begin(), in.windows.begin() + 2, in.windows.end()); }},
        {"a minimise", [](TaskbarInput& in) { in.windows[1].minimized = true; }},
        {"the focus", [](TaskbarInput& in) {
             // The focus moves from the browser to the editor together with the active process,
             // since a window button is active only with both.
             in.windows[2].isFocused = false;
             in.windows[0].isFocused = true;
             in.running[3].isActive = false;
             in.running[0].isActive = true;
         }},
        {"a window opened", [](TaskbarInput& in) { in.windows.push_back(window("w7", 200, "A", "Desktop")); }},
        {"a window closed", [](TaskbarInput& in) { in.windows.erase(in.windows.begin() + 3); }},
        {"an application hidden", [](TaskbarInput& in) { in.running[0].isHidden = true; }},
        {"an application quit", [](TaskbarInput& in) {
             // The entries at 2 and 3 are the browser's two processes, 300 and 301.
             in.running.erase(in.running.begin() + 2, in.running.begin() + 4);
             // The integer division picks the process ids from 300 to 399, so the browser's
             // windows go along with its processes.
             std::erase_if(in.windows, [](const WindowRecord& w) { return w.processID / 100 == 3; });
         }},
        {"a path and a name gone", [](TaskbarInput& in) {
             // Mail has to fall back to the path of its pin. The tool's new name also becomes its
             // window's title, because that window has an empty one.
             in.running[5].bundlePath.reset();
             in.running[4].name = "a tool renamed at length";
         }},
        {"a pin added", [](TaskbarInput& in) { in.pinned.push_back(pin("com.example.editor", "Editor")); }},
        {"quick launch apart", [](TaskbarInput& in) { in.options.separateQuickLaunch = true; }},
        {"the window list lost", [](TaskbarInput& in) { in.options.windowsAvailable = false; }},
    };
    // A button of another kind with every field set and long text in each.
    TaskbarItem stranger;
    // Each field is filled so that one which a build forgot to overwrite would show up as a
    // difference, including the optional ones and the flags that should go back to false.
    stranger.id = "ql:com.example.a-stranger-with-a-long-identifier";
    stranger.kind = TaskbarItem::Kind::launcher;
    stranger.appKey = stranger.bundleID.emplace("com.example.a-stranger-with-a-long-identifier");
    stranger.processID = 9;
    stranger.appName = stranger.title = "A stranger with a long name";
    stranger.appPath = "/Applications/A stranger with a long name.app";
    stranger.windows = {window("gone", 9, "A", "Old")};
    stranger.isPinned = stranger.isRunning = stranger.isActive = true;

    for (const auto& change : changes) {
        for (const GroupingMode grouping : {GroupingMode::groupByApp, GroupingMode::neverGroup}) {
            SCOPED_TRACE(std::string(change.what) + ", " + std::string(toString(grouping)));
            TaskbarInput in = desktop();
            OrderTracker order;
            const std::vector<TaskbarItem> before = Layout::items(in, grouping, order, std::nullopt);
            change.apply(in);
            // Made without predecessors or storage, and after the change. The first build on this
            // tracker was before the change, as it is for a bar that refreshes.
            const std::vector<TaskbarItem> fresh = Layout::items(in, grouping, order, std::nullopt);
            std::vector<TaskbarItem> more = before;
            more.insert(more.end(), before.begin(), before.end());
            // Twice the old buttons and three strangers: the surplus at the end must be cut off,
            // not just the front rewritten.
            more.insert(more.end(), 3, stranger);
            // The starting contents may only affect how the work is done. An empty list has to
            // grow, and two strangers are fewer than the first build's buttons.
            struct Storage {
                const char* what;
                std::vector<TaskbarItem> items;
            } storages[] = {
                {"none", {}},
                {"the last buttons", before},
                {"more than needed", more},
                {"strangers", std::vector<TaskbarItem>(2, stranger)},
            };
            for (auto& storage : storages) {
                // The predecessors are kept in a list of their own, so overwriting the storage
                // does not disturb the buttons that window lists are taken from.
                Layout::items(in, grouping, order, std::nullopt, Layout::Predecessors{&before}, storage.items);
                EXPECT_EQ(storage.items, fresh) << storage.what;
                for (const TaskbarItem& item : storage.items) {
                    const auto was =
                        std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.id == item.id; });
                    // Unchanged contents are reason enough to demand sharing. Where the windows
                    // differ the comparison with the fresh build has already covered the item.
                    if (was != before.end() && !item.windows.empty() && was->windows == item.windows) {
                        EXPECT_TRUE(was->windows.sharesWith(item.windows)) << storage.what << ", " << item.id;
                    }
                }
            }
        }
    }
}

namespace {

// Numbers the windows' records as the bar does: a record gets a new revision whenever it
// changes.
class Revisions {
public:
    void number(TaskbarInput& in) {
        // The revisions are matched to the windows by position, so the list is made anew each time
        // and gets one number per window.
        in.windowRevisions.clear();
        for (const WindowRecord& window : in.windows) {
            auto& [record, revision] = known_[window.id];
            // A new entry in the map starts at 0, which marks a window not seen before. Counting
            // starts at 1, so no numbered record ever gets the 0 that stands for unknown.
            if (revision == 0 || !(record == window)) {
                record = window;
                // A record that returns to an earlier state gets a new number as well, not its old
                // one. Equal numbers thus mean equal records, while different numbers prove
                // nothing.
                revision = ++last_;
            }
            in.windowRevisions.push_back(revision);
        }
    }

private:
    // Closed windows stay in here, so one that came back with the same record would get its old
    // number again.
    std::map<std::string, std::pair<WindowRecord, uint64_t>> known_;
    uint64_t last_ = 0;
};

}  // namespace

// Refresh after refresh, as a bar makes them: each build over the bar's buttons, in the storage
// of the ones before, with the registry's revisions, equals a fresh build without either.
TEST(TaskbarLayout, SuccessiveBuildsWithRevisionsEqualFreshOnes) {
    // The steps build on each other. A title changed and then put back, for instance, ends with an
    // equal record under a third number, and the build must still come out right.
    struct Step {
        const char* what;
        void (*apply)(TaskbarInput&);
        // Takes away what the registry would not know, after it numbered the records.
        void (*forget)(TaskbarInput&) = nullptr;
    } steps[] = {
        {"nothing", [](TaskbarInput&) {}},
        {"a title", [](TaskbarInput& in) { in.windows[1].title = "Page 9"; }},
        {"another title", [](TaskbarInput& in) { in.windows[0].title = "Draft.txt"; }},
        {"the first title back", [](TaskbarInput& in) { in.windows[1].title = "Page 1"; }},
        {"a move to the other display", [](TaskbarInput& in) { in.windows[0].displayID = "B"; }},
        {"nothing after a move", [](TaskbarInput&) {}},
        {"the move back", [](TaskbarInput& in) { in.windows[0].displayID = "A"; }},
        {"a raise", [](TaskbarInput& in) { std::rotate(in.windows.begin(), in.windows.begin() + 2, in.windows.end()); }},
        {"a resize", [](TaskbarInput& in) { in.windows[2].frame = Rect(0, 0, 300, 200); }},
        {"revisions unknown", [](TaskbarInput& in) { in.windows[3].title = "Unnumbered"; },
         [](TaskbarInput& in) { in.windowRevisions.clear(); }},
        {"a revision unknown", [](TaskbarInput& in) { in.windows[4].minimized = true; },
         [](TaskbarInput& in) { in.windowRevisions[4] = 0; }},
        {"a window closed", [](TaskbarInput& in) { in.windows.erase(in.windows.begin() + 1); }},
        {"a window opened", [](TaskbarInput& in) { in.windows.insert(in.windows.begin(), window("w7", 100, "A", "New")); }},
        {"the display filter", [](TaskbarInput& in) { in.options.displayID = "B"; }},
    };
    for (const GroupingMode grouping : {GroupingMode::groupByApp, GroupingMode::neverGroup}) {
        SCOPED_TRACE(toString(grouping));
        // A bar of every display, on which a move between displays changes a button's window.
        TaskbarInput in = desktop();
        in.options.displayID.reset();
        // Mail and the tool get a second window each, so more grouped buttons have a list in which
        // some windows change and others stay.
        in.windows.push_back(window("w8", 500, "A", "Drafts"));
        in.windows.push_back(window("w9", 400, "A", "Log"));
        Revisions registry;
        OrderTracker order;
        // The first build needs its numbers too, or the next one would have no held revisions to
        // compare with.
        registry.number(in);
        std::vector<TaskbarItem> shown = Layout::items(in, grouping, order, std::nullopt);
        std::vector<TaskbarItem> spare;
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.apply(in);
            registry.number(in);
            // This has to come after the numbering, which would fill the list again. The registry
            // has then recorded the change, so the following step meets numbers that the shown
            // buttons never saw.
            if (step.forget) step.forget(in);
            Layout::items(in, grouping, order, std::nullopt, Layout::Predecessors{&shown}, spare);
            // The copy has no revisions, so the expected result comes from comparing the records
            // in full and cannot repeat a mistake made by trusting a number.
            TaskbarInput plain = in;
            plain.windowRevisions.clear();
            EXPECT_EQ(spare, Layout::items(plain, grouping, order, std::nullopt));
            // The bar keeps the new buttons and lets go of the windows of the old ones.
            std::swap(shown, spare);
            // A window list can hand on its storage only when nothing else holds it. Left
            // uncleared, the old buttons would keep their lists held and that path would not be
            // taken.
            for (TaskbarItem& item : spare) item.windows.clear();
        }
    }
}

// Bar after bar, refresh after refresh, builds that keep what they prepared for the next equal
// fresh ones over every change of one input, which changes in place as the bars' input does:
// those that leave the grouping and the order as they were, and those that change them without
// changing how many applications, windows or pins there are.
TEST(TaskbarLayout, KeptBuildsEqualFreshOnes) {
    using Change = void (*)(TaskbarInput&, OrderTracker&);
    // The changes also get the tracker, because a drag or a forgotten rank alters the order while
    // the input stays exactly the same.
    struct Step {
        const char* what;
        Change apply;
        // The registry numbers the records unless the step takes that away.
        bool numbered = true;
    } steps[] = {
        {"nothing", [](TaskbarInput&, OrderTracker&) {}},
        {"a title", [](TaskbarInput& in, OrderTracker&) { in.windows[1].title = "Page 9"; }},
        {"a title without revisions", [](TaskbarInput& in, OrderTracker&) { in.windows[2].title = "Page 8"; }, false},
        {"a resize and a minimise", [](TaskbarInput& in, OrderTracker&) {
             // Neither change touches owners, ids or displays, so the grouping stays valid while
             // the records inside the buttons must be renewed.
             in.windows[2].frame = Rect(0, 0, 300, 200);
             in.windows[4].minimized = true;
         }},
        {"the focus", [](TaskbarInput& in, OrderTracker&) {
             in.windows[2].isFocused = false;
             in.windows[0].isFocused = true;
             in.running[3].isActive = false;
             in.running[0].isActive = true;
         }},
        {"a raise within a process", [](TaskbarInput& in, OrderTracker&) { std::swap(in.windows[0], in.windows[5]); }},
        {"the raise undone with a title, without revisions", [](TaskbarInput& in, OrderTracker&) {
             // After the swap w1 is back at the front and w6 at position 5, so the new title goes
             // to w6. With no revisions given, the change has to be found in the records
             // themselves.
             std::swap(in.windows[0], in.windows[5]);
             in.windows[5].title = "Retitled.txt";
         }, false},
        {"the raise again with another title", [](TaskbarInput& in, OrderTracker&) {
             // The same two places are exchanged again, so this time w1 receives the title. What
             // was prepared by position alone would now show the wrong window.
             std::swap(in.windows[0], in.windows[5]);
             in.windows[5].title = "Other.txt";
         }},
        {"names and paths", [](TaskbarInput& in, OrderTracker&) {
             // Mail falls back to the pin's path, and Notes, which does not run, takes its name
             // from the pin that is renamed here.
             in.running[5].bundlePath.reset();
             in.running[4].name = "a tool renamed at length";
             in.pinned[3].name = "Notes renamed";
         }},
        {"the bundle identifiers moved in memory", [](TaskbarInput& in, OrderTracker&) {
             for (RunningApp& app : in.running) {
                 if (!app.bundleID) continue;
                 // The copy has the same text in memory of its own. After the exchange the
                 // application holds that memory and the old one is overwritten and released, so
                 // anything kept has to follow the text and not its address.
                 std::string moved = *app.bundleID;
                 app.bundleID->swap(moved);
                 // What a view of the old text would read now.
                 std::fill(moved.begin(), moved.end(), 'x');
             }
         }},
        {"a raise", [](TaskbarInput& in, OrderTracker&) {
             std::rotate(in.windows.begin(), in.windows.begin() + 2, in.windows.end());
         }},
        {"a move to the other display", [](TaskbarInput& in, OrderTracker&) { in.windows[0].displayID = "B"; }},
        {"a move back without revisions", [](TaskbarInput& in, OrderTracker&) { in.windows[0].displayID = "A"; },
         false},
        {"a window of another process", [](TaskbarInput& in, OrderTracker&) { in.windows[1].processID = 500; }},
        {"a window's id", [](TaskbarInput& in, OrderTracker&) { in.windows[3].id = "w3b"; }},
        {"a process's bundle identifier", [](TaskbarInput& in, OrderTracker&) {
             // The tool changes its key from the process id to this identifier, while the number
             // of applications stays the same. A check by count would miss it.
             in.running[4].bundleID = "com.example.tool";
         }},
        {"a process of another id", [](TaskbarInput& in, OrderTracker&) { in.running[2].processID = 302; }},
        {"a pin replaced", [](TaskbarInput& in, OrderTracker&) { in.pinned[3] = pin("com.example.editor", "Editor"); }},
        {"an exclusion", [](TaskbarInput& in, OrderTracker&) { in.options.excludedBundleIDs = {"com.example.mail"}; }},
        {"quick launch apart", [](TaskbarInput& in, OrderTracker&) { in.options.separateQuickLaunch = true; }},
        {"windowless applications hidden",
         [](TaskbarInput& in, OrderTracker&) { in.options.hideWindowlessApps = true; }},
        {"the window list lost", [](TaskbarInput& in, OrderTracker&) { in.options.windowsAvailable = false; }},
        {"the window list back", [](TaskbarInput& in, OrderTracker&) { in.options.windowsAvailable = true; }},
        {"a drag", [](TaskbarInput&, OrderTracker& order) { order.move("app:com.example.editor", "app:pid:400"); }},
        {"a window's rank forgotten", [](TaskbarInput& in, OrderTracker& order) {
             // The next build ranks the window anew and so behind the others, although nothing in
             // the input shows that its place has changed.
             order.keepOnly([&](std::string_view key) { return key != "win:" + in.windows[0].id; });
         }},
        {"a window opened", [](TaskbarInput& in, OrderTracker&) { in.windows.push_back(window("w7", 200, "A", "Desk")); }},
        {"a window closed", [](TaskbarInput& in, OrderTracker&) { in.windows.erase(in.windows.begin() + 2); }},
        {"an application quit", [](TaskbarInput& in, OrderTracker&) {
             // The entry at 5 is mail. Its windows include the one that an earlier step handed
             // over to process 500.
             in.running.erase(in.running.begin() + 5);
             std::erase_if(in.windows, [](const WindowRecord& w) { return w.processID == 500; });
         }},
        {"nothing at the end", [](TaskbarInput&, OrderTracker&) {}},
    };
    for (const GroupingMode grouping : {GroupingMode::groupByApp, GroupingMode::neverGroup}) {
        SCOPED_TRACE(toString(grouping));
        TaskbarInput in = desktop();
        Revisions registry;
        OrderTracker order;
        // Two bars share the input and the tracker, each with its display and what it keeps.
        struct Bar {
            // The kept state belongs to one bar and goes with it from step to step. The shown
            // buttons stay beside it as predecessors for that bar's next build.
            const char* display;
            bool main;
            Layout::Kept kept;
            std::vector<TaskbarItem> shown;
        } bars[] = {{"A", true, {}, {}}, {"B", false, {}, {}}};
        // Changes are not undone, so options such as quick launch or the exclusion stay in force
        // for the later steps, which test their own change on top of them.
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.apply(in, order);
            registry.number(in);
            // The registry still takes note of the change, so the numbers given in the next step
            // are right even though this step's builds saw none.
            if (!step.numbered) in.windowRevisions.clear();
            for (Bar& bar : bars) {
                SCOPED_TRACE(bar.display);
                // The display is switched inside the one shared input between the two builds, so
                // what a bar kept must not depend on the options the other bar left there.
                in.options.displayID = bar.display;
                in.options.isMainBar = bar.main;
                std::vector<TaskbarItem> built;
                // The storage starts out empty, so a wrong result here points to the kept state,
                // the predecessors or the revisions and not to leftover buttons.
                Layout::items(in, grouping, order, std::nullopt, Layout::Predecessors{&bar.shown}, built, bar.kept);
                TaskbarInput plain = in;
                plain.windowRevisions.clear();
                // The plain build uses the same tracker but none of the kept state, and it is
                // repeated for each bar and step, so a stale preparation shows up at the change
                // that caused it.
                EXPECT_EQ(built, Layout::items(plain, grouping, order, std::nullopt));
                // The move happens after the comparison and replaces the predecessors only now
                // that the build which read them is done.
                bar.shown = std::move(built);
            }
        }
    }
}
