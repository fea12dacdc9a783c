/*
 * Checks the taskbar's context menus and the reading ahead of an application's Dock menu, with a
 * real coordinator running over a simulated desktop. A test starts the shell, asks for a menu by
 * the part clicked or directly for a button, then compares titles or runs an item's handler and
 * looks at the settings, calls or beeps that follow. The Dock menu tests rest the pointer on
 * Mail's button; time moves only when the test advances the loop, and queued reads run only when
 * it runs the queues, so a read can be held at any stage. Its progress is judged from the
 * diagnostics log and the cached record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

using platform::Menu;
using platform::MenuItem;
using Popup = ServiceFactorySeam::Popup;

// Mail (501) has three windows, one minimized, and items of its own in its Dock menu; the
// Finder (503) has one window.
const char* const menusDesk = R"({
  "displays": [{"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "installed": [
    {"bundleID": "com.apple.finder", "name": "Finder", "path": "/System/Library/CoreServices/Finder.app"},
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app", "version": "2.0", "build": "7",
     "dockMenuItems": [{"title": "New Message"}, {"title": "Accounts", "children": [{"title": "Work"}, {"title": "Home"}]}]}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "windows": [
      {"title": "Inbox", "frame": {"x": 100, "y": 80, "width": 800, "height": 600}},
      {"title": "Sent", "frame": {"x": 200, "y": 100, "width": 700, "height": 500}},
      {"title": "Drafts", "minimized": true, "frame": {"x": 250, "y": 120, "width": 700, "height": 500}}]},
    {"pid": 503, "bundleID": "com.apple.finder", "windows": [
      {"title": "Recents", "frame": {"x": 300, "y": 120, "width": 600, "height": 500}}]}
  ],
  "frontmost": 501
})";

const std::string mailPath = "/Applications/Mail.app";

// Flattens one menu level to titles with "-" for a separator; submenus are not entered, so a test
// asks for those separately.
std::vector<std::string> menuTitles(const std::vector<MenuItem>& items) {
    std::vector<std::string> list;
    for (const MenuItem& item : items) list.push_back(item.kind == MenuItem::Kind::separator ? "-" : item.title);
    return list;
}

struct Menus : LiveShell {
    const HitTarget mail = HitTarget::item(TaskbarItem::appItemID("com.example.Mail"));
    const HitTarget finder = HitTarget::item(TaskbarItem::appItemID("com.apple.finder"));

    // The desktop must be loaded before start() launches the coordinator, which then finds Mail
    // and the Finder already running.
    Menus() { mac.load(scenario(menusDesk)); }
    // Begins from default settings grouped by application, since the mail and finder targets name
    // application buttons; the test's own edit comes last and so can override both.
    void start(const std::function<void(TaskbarSettings&)>& edit = {}) {
        launch([&](TaskbarSettings& s) {
            s = TaskbarSettings{};
            s.grouping = GroupingMode::groupByApp;
            if (edit) edit(s);
        });
        // The button frames are set by hand, each 48 wide with a gap of 2 between them: Mail
        // covers 100 to 148 and the Finder starts at 150.
        bar().frames[mail.id] = Rect(100, 0, 48, 48);
        bar().frames[finder.id] = Rect(150, 0, 48, 48);
    }
    // Takes the same way as a right click, so popups are closed as well; appMenu() below goes
    // straight to the menu builder and leaves them alone.
    std::optional<Menu> menuFor(const std::optional<HitTarget>& target) { return coordinator->contextMenu(bar(), target); }
    // Dereferences the bar's item without a check, so the button must be on the bar when this is
    // called.
    Menu appMenu(const HitTarget& target = HitTarget::item(TaskbarItem::appItemID("com.example.Mail"))) {
        return coordinator->menus().appButtonMenu(*bar().item(target.id));
    }
    // The path names one title per level, from the top menu down. A failed ASSERT returns only
    // from this helper, so the calling test goes on after it.
    static void choose(const Menu& menu, std::vector<std::string_view> path) {
        const MenuItem* item = menu.find(path);
        ASSERT_TRUE(item) << path.back();
        ASSERT_TRUE(item->handler) << path.back();
        item->handler();
    }
    // Rests on Mail's button long enough for its Dock menu to be read and answered.
    void restOnMail() {
        // The order matters: the hover starts the wait, the advance ends it and queues the read,
        // the queues do the read, and the loop then delivers its answer.
        coordinator->hoverChanged(bar(), mail);
        mac.loop.advance(DockMenuPrefetch::prefetchDelay);
        mac.queues.runAll();
        mac.loop.runUntilIdle();
    }
    // Empties the loop first so that entries still on their way are counted; the whole message
    // must match.
    bool logged(const std::string& message) {
        mac.loop.runUntilIdle();
        return std::any_of(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                           [&](const DiagnosticsEntry& e) { return e.message == message; });
    }
    // Counts reads that got as far as showing the Dock menu. A refused one logs another message
    // and is not counted here.
    int reads() {
        mac.loop.runUntilIdle();
        return static_cast<int>(std::count_if(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                                              [](const DiagnosticsEntry& e) { return e.message.starts_with("dock menu: shown"); }));
    }
};

}  // namespace

TEST_F(Menus, TheClickedPartChoosesTheMenuAndEveryPopupButQuickLooksClosesFirst) {
    start();
    FakePopup& popup = factory.popup(Popup::weather);
    popup.visible = true;
    // No menu comes back for the Quick Look button, and its click must not close the popup either.
    EXPECT_FALSE(menuFor(HitTarget::item(QuickLookPanel::itemID)));
    EXPECT_TRUE(popup.visible) << "the Quick Look button leaves popups open";

    const std::vector<std::string> taskbarMenu = {
        "Cascade windows", "Show windows side by side", "Show windows stacked", "Apply layout", "Workspaces", "Profiles",
        "-", "Show Quick Launch", "Lock the taskbar", "Show desktop", "Task Manager", "-", "Taskbar settings…", "-",
        "Quit Tamsel"};
    // An empty target is the bare taskbar; the clock and the search box have no menu of their own
    // here and give the same one.
    for (const auto& target : {std::optional<HitTarget>(), std::optional(HitTarget::plain(HitTarget::Kind::clock)),
                               std::optional(HitTarget::plain(HitTarget::Kind::search))}) {
        // Shown again on each round, because the menu of the round before has closed it.
        popup.visible = true;
        const auto menu = menuFor(target);
        ASSERT_TRUE(menu);
        EXPECT_EQ(menuTitles(menu->items), taskbarMenu);
        EXPECT_FALSE(popup.visible);
    }
    EXPECT_EQ(menuTitles(menuFor(HitTarget::plain(HitTarget::Kind::start))->items),
              (std::vector<std::string>{"Task Manager", "File manager", "System Settings", "Activity Monitor", "Terminal",
                                        "Disk Utility", "-", "Tamsel Settings…", "-", "Shut down or log out"}));
    EXPECT_EQ(menuTitles(menuFor(HitTarget::plain(HitTarget::Kind::start))->items.back().submenu),
              (std::vector<std::string>{"Sleep", "Lock Screen", "Log Out…", "Restart…", "Shut Down…"}));
    popup.visible = true;
    EXPECT_FALSE(menuFor(HitTarget::item("app:com.example.Gone")));
    EXPECT_FALSE(popup.visible) << "closed even when no menu follows";
    // A tray icon whose application quit still offers to unpin it.
    EXPECT_EQ(menuTitles(menuFor(HitTarget::trayIcon("com.example.Gone|clock"))->items),
              (std::vector<std::string>{"Move to hidden icons", "Taskbar Settings…"}));
}

TEST_F(Menus, ShiftRightClickOnAOneWindowButtonGivesItsWindowMenu) {
    start();
    platform::Event shift;  // Shift held
    shift.type = platform::EventType::flagsChanged;
    shift.flags = platform::EventFlag::shift;
    // menuFor() passes no modifier keys, so the held Shift can reach the menu code only through
    // this event, which the loop has to deliver first.
    mac.events.inject(shift);
    mac.loop.runUntilIdle();
    const auto shifted = menuFor(finder);
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->items.front().title, "Restore");
    // Three windows: the application button menu all the same.
    EXPECT_EQ(menuFor(mail)->items.front().title, "Windows");
}

TEST_F(Menus, TheTaskbarMenusFlagsShowTheStoredValueAndFlipIt) {
    start();
    struct Case {
        const char* title;
        bool TaskbarSettings::*flag;
    };
    for (const Case c : {Case{"Show Quick Launch", &TaskbarSettings::separateQuickLaunch},
                         Case{"Lock the taskbar", &TaskbarSettings::locked}}) {
        const bool before = coordinator->store().settings().*c.flag;
        // A menu is a snapshot: its check mark stays as it was when built, so the flipped value is
        // looked for in a newly made menu below.
        const Menu menu = *menuFor(std::nullopt);
        EXPECT_EQ(menu.find({c.title})->state == platform::MenuItemState::on, before) << c.title;
        choose(menu, {c.title});
        EXPECT_EQ(coordinator->store().settings().*c.flag, !before) << c.title;
        EXPECT_EQ(menuFor(std::nullopt)->find({c.title})->state == platform::MenuItemState::on, !before) << c.title;
    }
}

TEST_F(Menus, FileManagerOpensTheCompanionWhenInstalledElseTheFinder) {
    start();
    choose(*menuFor(HitTarget::plain(HitTarget::Kind::start)), {"File manager"});
    sim::InstalledApp explorer;
    explorer.bundleID = "org.tamsel.Explorer";
    explorer.name = "Tamsel Explorer";
    explorer.path = "/Applications/Tamsel Explorer.app";
    // The companion is looked for when the item is used, not just at the start: the same title
    // first launches the Finder and, after this installation, the companion.
    mac.desktop.install(explorer);
    choose(*menuFor(HitTarget::plain(HitTarget::Kind::start)), {"File manager"});
    EXPECT_EQ(calls({"launch"}), (std::vector<std::string>{"launch com.apple.finder", "launch org.tamsel.Explorer"}));
    choose(*menuFor(HitTarget::plain(HitTarget::Kind::start)), {"Terminal"});  // not installed
    // The count of one also shows that neither file manager launch beeped.
    EXPECT_EQ(mac.beeper.beeps, 1);
}

TEST_F(Menus, AnApplicationButtonMenuOffersItsWindowsAndCommands) {
    start();
    const auto mailTitles = menuTitles(appMenu().items);
    // One heading, three windows and the fourteen entries checked below make 18.
    ASSERT_EQ(mailTitles.size(), 18u);
    EXPECT_EQ(mailTitles.front(), "Windows");
    // Compared as a set, so the order of the windows is left open. U+2068 and U+2069 around a
    // title keep right-to-left text in it from reordering its surroundings.
    EXPECT_EQ(std::set<std::string>(mailTitles.begin() + 1, mailTitles.begin() + 4),
              (std::set<std::string>{"\u2068Inbox\u2069", "\u2068Sent\u2069", "\u2068Drafts\u2069"}))
        << "each window's title isolated in its own direction";
    EXPECT_EQ(std::vector<std::string>(mailTitles.begin() + 4, mailTitles.end()),
              (std::vector<std::string>{"-", "Mail", "Open windows here every time", "Restore all windows",
                                        "Minimize all windows", "-", "Pin to taskbar", "Don't show on the taskbar",
                                        "Jump list", "Show in Finder", "-", "Close all 3 windows", "Quit Mail",
                                        "Force Quit Mail"}));
    choose(appMenu(), {"Close all 3 windows"});
    // The minimized window is closed along with the other two.
    EXPECT_EQ(calls({"close window"}).size(), 3u);

    const Menu finderMenu = appMenu(finder);
    const auto titles = menuTitles(finderMenu.items);
    // The Finder is offered a relaunch where other applications have Quit and Force Quit.
    EXPECT_EQ(titles.back(), "Relaunch Finder");
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Quit Finder"), 0);
    // With a single window the button menu has that window's own commands, such as snapping, and
    // "Close window" stands just before the last entry.
    EXPECT_TRUE(finderMenu.find({"Snap window", "Left third"}));
    EXPECT_EQ(std::find(titles.begin(), titles.end(), "Close window") - titles.begin(), std::ssize(titles) - 2);

    // A private application gets no jump list.
    change([](TaskbarSettings& s) { s.privateBundleIDs.push_back("com.example.Mail"); });
    EXPECT_FALSE(appMenu().find({"Jump list"}));
}

TEST_F(Menus, TwoTimeOutsMarkTheApplicationNotResponding) {
    start();
    mac.desktop.setHung(501, true);
    // The loop below reads this one reference again and again, so it relies on timeouts() handing
    // out the live counts.
    const auto& timeouts = coordinator->services().windows().timeouts();
    // Refreshes until two time-outs are counted, at most four times, so a count that never grows
    // fails at the assertion instead of looping for ever. contains() comes before at(), which
    // throws for a missing key.
    for (int i = 0; i < 4 && (!timeouts.contains(501) || timeouts.at(501) < 2); ++i) {
        coordinator->services().windows().scheduleRefresh({501});
        settle();
    }
    ASSERT_TRUE(timeouts.contains(501) && timeouts.at(501) >= 2);
    const auto titles = menuTitles(appMenu().items);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Mail (Not Responding)"), titles.end());
}

// Resting on a button reads its Dock menu once; a fresh record blocks reads for an hour, a
// failure for 10 s; the log never holds an item's title.
TEST_F(Menus, RestingOnAButtonReadsItsDockMenuAheadAndTheMenuOffersItsTasks) {
    start();
    // Leaving within the wait reads nothing.
    coordinator->hoverChanged(bar(), mail);
    // The pointer leaves after 0.2 s, before the wait is over. Time then runs on and the queues
    // are worked, so a wait left pending would show up as a read.
    mac.loop.advance(0.2);
    coordinator->hoverChanged(bar(), std::nullopt);
    mac.loop.advance(1);
    mac.queues.runAll();
    EXPECT_EQ(reads(), 0);

    restOnMail();
    EXPECT_EQ(reads(), 1);
    const auto record = coordinator->dockMenus().cachedDockRecord(mailPath);
    ASSERT_TRUE(record);
    // The record's version joins the version and the build of the application, "2.0" and "7".
    EXPECT_EQ(record->version, "2.0/7");
    // The cache is also written to the user defaults, not just held in memory.
    EXPECT_TRUE(mac.defaults.standard().data(DockMenuPrefetch::cacheKey).value);
    const auto withTasks = menuTitles(appMenu().items);
    ASSERT_GE(withTasks.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(withTasks.begin(), withTasks.begin() + 4),
              (std::vector<std::string>{"Tasks", "New Message", "Accounts", "-"}));

    // Fresh for an hour, then read again.
    mac.loop.advance(3500);
    // About 3500 s after the read the record is still fresh and resting reads nothing. Another 100
    // s, with the waits in between, takes it past 3600 s and the next rest reads again.
    restOnMail();
    EXPECT_EQ(reads(), 1);
    mac.loop.advance(100);
    restOnMail();
    EXPECT_EQ(reads(), 2);

    // A press goes through the Dock; an item the Dock no longer has beeps.
    choose(appMenu(), {"Accounts", "Work"});
    EXPECT_EQ(mac.desktop.dockMenuPresses(), (std::vector<std::vector<std::string>>{{"Accounts", "Work"}}));
    auto behaviour = mac.desktop.app(501)->behaviour;
    // Only the simulated Dock loses its items. The cached record still offers "New Message", so
    // the press finds nothing there and beeps.
    behaviour.dockMenuItems.clear();
    mac.desktop.setBehaviour(501, behaviour);
    choose(appMenu(), {"New Message"});
    EXPECT_EQ(mac.beeper.beeps, 1);

    // Runs last so that it covers entries from reads, from the press that worked and from the one
    // that failed; window titles are looked for as well as item titles.
    for (const auto& entry : diagnostics.log.entries)
        for (const char* title : {"New Message", "Accounts", "Work", "Inbox", "Drafts"})
            EXPECT_EQ(entry.message.find(title), std::string::npos) << entry.message;
}

// Resting on a button just after the start, before the window registry has read the
// application's windows, whether the application answers or not (hung, or busy after launch)
// and whether or not the window server names its windows (it does not to a program that may
// not record the screen): the menu offers and the cache stores the application's items and no
// window title, and an item titled like one of its windows stays.
enum class EarlyAnswer { answers, hung, busyAfterLaunch };
struct EarlyRead {
    const char* name;
    EarlyAnswer answer;
    const char* windowTitle;  // of a window opened before the start, or none
    // Off by default, so that cases in which the window server does give names can leave it out.
    bool namesWithheld = false;
};
struct EarlyDockRead : Menus, ::testing::WithParamInterface<EarlyRead> {};

// Builds and starts the coordinator itself instead of calling start(), because the state between
// launch and the registry's first read is what it needs.
TEST_P(EarlyDockRead, StoresNoWindowTitle) {
    const EarlyRead& c = GetParam();
    // This window has the same title as a Dock menu item. Dropping every entry that matches a
    // window title would lose the item, and the expected titles below would then come up short.
    if (c.windowTitle) {
        sim::SimWindow window;
        window.title = c.windowTitle;
        window.frame = Rect(300, 200, 600, 400);
        mac.desktop.openWindow(501, window);
    }
    if (c.answer == EarlyAnswer::hung) mac.desktop.setHung(501, true);
    if (c.answer == EarlyAnswer::busyAfterLaunch) mac.desktop.hangFor(501, 5);
    mac.desktop.setWindowNamesWithheld(c.namesWithheld);
    coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, factory);
    TaskbarSettings s;
    s.grouping = GroupingMode::groupByApp;
    coordinator->store().setSettings(s);
    coordinator->start();
    // Time advances enough for the buttons to be built, but the queues are not run, so the
    // registry has no windows yet.
    mac.loop.advance(ButtonRefresh::rebuildDelay);  // the registry's read waits on its queue
    ASSERT_TRUE(bar().item(mail.id));
    // Guards the premise of the test: if the button already knew its windows, their titles could
    // be told apart easily and the case would prove nothing.
    ASSERT_TRUE(bar().item(mail.id)->windows.empty());
    bar().frames[mail.id] = Rect(100, 0, 48, 48);
    restOnMail();
    ASSERT_EQ(reads(), 1);
    // Decodes the stored bytes instead of asking for the record, so what is checked is what a
    // later launch would load.
    const auto stored = mac.defaults.standard().data(DockMenuPrefetch::cacheKey).value;
    ASSERT_TRUE(stored);
    const auto cache = DockMenu::decodeCache(std::string(stored->begin(), stored->end()));
    ASSERT_TRUE(cache && cache->contains(mailPath));
    std::vector<std::string> titles;
    for (const DockMenuEntry& entry : cache->at(mailPath).entries) titles.push_back(entry.title);
    // All cases expect the same two titles; Inbox, Sent or Drafts here would mean that a window
    // had been taken for an item.
    EXPECT_EQ(titles, (std::vector<std::string>{"New Message", "Accounts"}));
    const auto offered = menuTitles(appMenu().items);
    ASSERT_GE(offered.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(offered.begin(), offered.begin() + 4),
              (std::vector<std::string>{"Tasks", "New Message", "Accounts", "-"}));
}

// Four situations, each with window names given and withheld. The last argument makes the case's
// name part of the test's name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Menus, EarlyDockRead,
                         ::testing::Values(EarlyRead{"Answers", EarlyAnswer::answers, nullptr},
                                           EarlyRead{"Hung", EarlyAnswer::hung, nullptr},
                                           EarlyRead{"BusyAfterLaunch", EarlyAnswer::busyAfterLaunch, nullptr},
                                           EarlyRead{"AWindowTitledLikeAnItem", EarlyAnswer::answers, "New Message"},
                                           EarlyRead{"AnswersNamesWithheld", EarlyAnswer::answers, nullptr, true},
                                           EarlyRead{"HungNamesWithheld", EarlyAnswer::hung, nullptr, true},
                                           EarlyRead{"BusyAfterLaunchNamesWithheld", EarlyAnswer::busyAfterLaunch,
                                                     nullptr, true},
                                           EarlyRead{"AWindowTitledLikeAnItemNamesWithheld", EarlyAnswer::answers,
                                                     "New Message", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menus, AFailedReadWaitsTenSecondsAndARunningReadShowsLoadingTasks) {
    start();
    auto behaviour = mac.desktop.app(501)->behaviour;
    // The application now refuses to open its Dock menu, so resting on the button ends in a logged
    // refusal.
    behaviour.dockMenu = sim::DockMenuOpening::refused;
    mac.desktop.setBehaviour(501, behaviour);
    restOnMail();
    mac.loop.advance(5);
    restOnMail();
    mac.loop.runUntilIdle();
    const auto refusals = [&] {
        return std::count_if(diagnostics.log.entries.begin(), diagnostics.log.entries.end(),
                             [](const DiagnosticsEntry& e) { return e.message == "dock menu: AXShowMenu refused"; });
    };
    // The second rest came a little over 5 s after the refusal, within the 10 s block, and did not
    // try again.
    EXPECT_EQ(refusals(), 1);
    // Together with the 5 s before and the waits of the rests, this passes 10 s, so the next rest
    // tries again and is refused a second time.
    mac.loop.advance(5);
    restOnMail();
    mac.loop.runUntilIdle();
    EXPECT_EQ(refusals(), 2);

    // A read under way (its queue not run yet) shows "Loading Tasks…" for 20 s.
    behaviour.dockMenu = sim::DockMenuOpening::opens;
    mac.desktop.setBehaviour(501, behaviour);
    // Outlasts the block that the second refusal began; otherwise the hover below would start no
    // read.
    mac.loop.advance(10);
    coordinator->hoverChanged(bar(), mail);
    // The wait ends and the read is queued, but the queues are left alone, so it stays under way.
    mac.loop.advance(DockMenuPrefetch::prefetchDelay);
    const auto loading = [&] {
        const auto titles = menuTitles(appMenu().items);
        return std::find(titles.begin(), titles.end(), "Loading Tasks…") != titles.end();
    };
    EXPECT_TRUE(loading());
    // Hovering again meanwhile is skipped once its wait is over.
    coordinator->hoverChanged(bar(), mail);
    mac.loop.advance(DockMenuPrefetch::prefetchDelay);
    EXPECT_TRUE(logged("dock menu: prefetch skipped, a read is still running"));
    // The label goes after 20 s even though the read has not finished. Its late answer is still
    // accepted: once the queues run, the record is in the cache.
    mac.loop.advance(20);
    EXPECT_FALSE(loading());
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    EXPECT_TRUE(coordinator->dockMenus().cachedDockRecord(mailPath));
}

// A Dock menu read empty leaves no Tasks; while it is read again the menu says so.
TEST_F(Menus, AnEmptyCachedDockMenuShowsLoadingTasksWhileItIsReadAgain) {
    auto behaviour = mac.desktop.app(501)->behaviour;
    behaviour.dockMenuItems.clear();
    mac.desktop.setBehaviour(501, behaviour);
    start();
    restOnMail();
    const auto record = coordinator->dockMenus().cachedDockRecord(mailPath);
    ASSERT_TRUE(record);
    // An empty Dock menu is an answer like any other: a record is kept, with no entries, which
    // differs from having no record.
    EXPECT_TRUE(record->entries.empty());
    const auto has = [&](const std::string& title) {
        const auto titles = menuTitles(appMenu().items);
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    };
    EXPECT_FALSE(has("Tasks"));
    EXPECT_FALSE(has("Loading Tasks…"));

    // An hour on the record is stale: resting again starts a read, not yet answered.
    mac.loop.advance(3601);
    coordinator->hoverChanged(bar(), mail);
    // The queues are not run here, so the read stays unanswered while the old record remains in
    // the cache.
    mac.loop.advance(DockMenuPrefetch::prefetchDelay);
    ASSERT_TRUE(coordinator->dockMenus().isDockReadRunning(mailPath));
    ASSERT_TRUE(coordinator->dockMenus().cachedDockRecord(mailPath)) << "still usable";
    EXPECT_TRUE(has("Loading Tasks…"));
    EXPECT_FALSE(has("Tasks"));
    mac.queues.runAll();
    mac.loop.runUntilIdle();
    // The second read was empty too, so the label goes and no tasks take its place.
    EXPECT_FALSE(has("Loading Tasks…"));
}

TEST_F(Menus, AnOwnMenuOpenSkipsThePrefetchAndPrivateApplicationsAreNeverRead) {
    start();
    coordinator->hoverChanged(bar(), mail);
    // Posted during the wait, with no matching end notification, so only the passing of time can
    // clear the flag.
    mac.notifications.post({platform::NotificationName::menuDidBeginTracking, {}, {}});
    mac.loop.advance(DockMenuPrefetch::prefetchDelay);
    mac.queues.runAll();
    EXPECT_TRUE(logged("dock menu: prefetch skipped, a Tamsel menu is open"));
    EXPECT_EQ(reads(), 0);
    mac.loop.advance(60);  // the flag has grown too old to count
    restOnMail();
    EXPECT_EQ(reads(), 1);

    // Made private, the application loses its record and is not read again.
    change([](TaskbarSettings& s) { s.privateBundleIDs.push_back("com.example.Mail"); });
    // Changing the setting alone removes the record, without another hover.
    EXPECT_FALSE(coordinator->dockMenus().cachedDockRecord(mailPath));
    // More than an hour passes, so it is privacy and not a fresh record that keeps the read count
    // at one.
    mac.loop.advance(4000);
    restOnMail();
    EXPECT_EQ(reads(), 1);
}

}  // namespace tamsel::test
