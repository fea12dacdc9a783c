/*
 * Builds the right-click menus of a bar as plain values and carries out what their items do.
 * contextMenu picks a builder from the clicked part, and the builders append sections in display
 * order, several of them through helpers that add to a list passed by reference. Settings, windows
 * and permission are read while a menu is built and decide which entries it gets. The handlers run
 * later, on ids and paths copied at build time, and go through the shared services or the
 * callbacks in actions_. Handlers that change settings copy the current ones, alter the copy and
 * store it whole.
 */
#include "app/shell/TaskbarMenus.h"

#include <algorithm>

#include "app/shell/Weakly.h"
#include "app/tracking/LaunchHelpers.h"
#include "app/tracking/QuickLookPanel.h"
#include "core/ClickPolicy.h"
#include "core/Format.h"
#include "core/Localization.h"
#include "core/Text.h"
#include "core/WindowTitle.h"
#include "platform/Accessibility.h"
#include "platform/Beeper.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/FileSystem.h"
#include "platform/Icons.h"
#include "platform/Workspace.h"

namespace tamsel {

using platform::Menu;
using platform::MenuItem;

namespace {

// Serves twice: as the file manager to open when the companion one is not installed, and to
// recognise the Finder's own button, which gets a relaunch entry instead of the two quit entries.
constexpr const char* menuFinderID = "com.apple.finder";

// With automatic enabling off, the enabled flag set on an item decides whether it can be chosen.
// Greyed-out Dock tasks depend on that.
Menu freshTaskbarMenu() {
    Menu menu;
    menu.autoenablesItems = false;
    return menu;
}

// A plain item holding a submenu of the same title.
MenuItem titledSubmenu(std::string title, std::vector<MenuItem> items) {
    MenuItem item;
    item.title = std::move(title);
    item.submenu = std::move(items);
    return item;
}

// The path with the home folder written "~".
std::string menuTildePath(const std::string& path, const std::string& home) {
    // The slash after home keeps a sibling folder from matching. With home "/Users/ann",
    // "/Users/ann/Docs/a.txt" becomes "~/Docs/a.txt" and "/Users/ann" becomes "~", but
    // "/Users/anna/a.txt" stays as it is. An empty home matches nothing; without that test every
    // absolute path would get a "~" in front.
    if (!home.empty() && (path == home || path.starts_with(home + "/"))) return "~" + path.substr(home.size());
    return path;
}

struct SnapMenuRow {
    std::optional<SnapTarget> target;  // none: a separator
    const char* title;
};

// Rows appear in the submenu in this order. The titles are untranslated keys that fillSnapMenu
// passes to tr() when it builds the menu, so a new row needs a title that can be looked up there.
// A separator row's title is not read.
constexpr SnapMenuRow snapMenuRows[] = {
    {SnapTarget::maximize, "Maximize"},        {SnapTarget::leftHalf, "Left half"},
    {SnapTarget::rightHalf, "Right half"},     {std::nullopt, ""},
    {SnapTarget::topHalf, "Top half"},         {SnapTarget::bottomHalf, "Bottom half"},
    {SnapTarget::topLeft, "Top left"},         {SnapTarget::topRight, "Top right"},
    {SnapTarget::bottomLeft, "Bottom left"},   {SnapTarget::bottomRight, "Bottom right"},
    {std::nullopt, ""},                        {SnapTarget::leftThird, "Left third"},
    {SnapTarget::centerThird, "Center third"}, {SnapTarget::rightThird, "Right third"},
    {SnapTarget::leftTwoThirds, "Left two thirds"}, {SnapTarget::rightTwoThirds, "Right two thirds"},
};

}  // namespace

// The services, popups, window menu and Dock prefetch are held by reference, so they must outlive
// this object. The platform and the callbacks are kept as members of its own.
TaskbarMenus::TaskbarMenus(const platform::Platform& platform, ShellServices& services, PopupSet& popups,
                           WindowMenu& windowMenu, DockMenuPrefetch& dockMenus, Actions actions)
    : platform_(platform),
      services_(services),
      popups_(popups),
      windowMenu_(windowMenu),
      dockMenus_(dockMenus),
      actions_(std::move(actions)) {}

// Clickable items are made here because their handlers capture a bare `this`. Wrapping the handler
// with alive_ ties it to this object's lifetime, so a menu still open after the object is gone
// does not call into it. A handler assigned to an item directly would lack that protection.
MenuItem TaskbarMenus::action(std::string title, std::function<void()> handler) {
    MenuItem item;
    item.title = std::move(title);
    item.handler = weakly(alive_, std::move(handler));
    return item;
}

std::optional<Menu> TaskbarMenus::contextMenu(TaskbarBarSeam& bar, const std::optional<HitTarget>& target) {
    if (target && target->kind == HitTarget::Kind::item && target->id == QuickLookPanel::itemID) return std::nullopt;
    popups_.closePopups();
    if (!target) return taskbarBackgroundMenu(bar);
    switch (target->kind) {
        case HitTarget::Kind::trayIcon: return hiddenIconMenu(target->id);
        case HitTarget::Kind::start: return startButtonMenu();
        case HitTarget::Kind::item: {
            const auto item = bar.item(target->id);
            if (!item) return std::nullopt;
            const bool shift = (platform_.events->modifierFlags() & platform::EventFlag::shift) != 0;
            // Shift asks for the window's own menu, which needs exactly one window. With none or
            // several, or when the registry no longer knows the id, control falls through to the
            // button's ordinary menu.
            if (shift && item->windows.size() == 1) {
                if (const auto window = services_.windows().window(item->windows.front().id))
                    return windowMenu_.showWindowMenu(window->element, window->record.processID);
            }
            return appButtonMenu(*item);
        }
        // Parts without a menu of their own get the same menu as the empty bar.
        default: return taskbarBackgroundMenu(bar);
    }
}

platform::Menu TaskbarMenus::taskbarBackgroundMenu(TaskbarBarSeam& bar) {
    Menu menu = freshTaskbarMenu();
    auto& items = menu.items;
    // The callback adds its entries straight to this menu's list, so they come before the entries
    // made below. It gets the area of the clicked bar's display, as each bar can be on a different
    // one.
    if (actions_.arrangementMenuItems) actions_.arrangementMenuItems(items, bar.display().area);
    items.push_back(MenuItem::separator());
    const TaskbarSettings& settings = services_.store().settings();
    MenuItem quickLaunch = action(tr("Show Quick Launch"), [this] { toggleQuickLaunch(); });
    // The mark shows the setting at build time. The handler does not rely on it: toggleQuickLaunch
    // reads the setting again and flips what it finds then.
    quickLaunch.state = settings.separateQuickLaunch ? platform::MenuItemState::on : platform::MenuItemState::off;
    items.push_back(std::move(quickLaunch));
    MenuItem lock = action(tr("Lock the taskbar"), [this] { toggleTaskbarLock(); });
    lock.state = settings.locked ? platform::MenuItemState::on : platform::MenuItemState::off;
    items.push_back(std::move(lock));
    items.push_back(action(tr("Show desktop"), [this] {
        if (actions_.toggleShowDesktop) actions_.toggleShowDesktop();
    }));
    items.push_back(action(tr("Task Manager"), [this] {
        if (actions_.openTaskManager) actions_.openTaskManager();
    }));
    items.push_back(MenuItem::separator());
    items.push_back(action(tr("Taskbar settings…"), [this] { actions_.openSettings(SettingsTab::taskbar); }));
    items.push_back(MenuItem::separator());
    items.push_back(action(tr("Quit Tamsel"), [this] { actions_.quitWithRestorePrompt(); }));
    return menu;
}

platform::Menu TaskbarMenus::startButtonMenu() {
    Menu menu = freshTaskbarMenu();
    auto& items = menu.items;
    items.push_back(action(tr("Task Manager"), [this] {
        if (actions_.openTaskManager) actions_.openTaskManager();
    }));
    // Chosen once per menu and captured as a string. If the companion is removed while the menu is
    // open, launchTool finds that out on the click and beeps; it does not switch to the Finder.
    const std::string fileManager =
        isApplicationInstalled(platform_, companionFileManagerID) ? companionFileManagerID : menuFinderID;
    items.push_back(action(tr("File manager"), [this, fileManager] { launchTool(fileManager); }));
    const std::pair<const char*, const char*> tools[] = {{"System Settings", "com.apple.systempreferences"},
                                                          {"Activity Monitor", "com.apple.ActivityMonitor"},
                                                          {"Terminal", "com.apple.Terminal"},
                                                          {"Disk Utility", "com.apple.DiskUtility"}};
    // The id is turned into an owned string for the handler, while the title is only a key that
    // tr() needs during this loop.
    for (const auto& [title, id] : tools)
        items.push_back(action(tr(title), [this, id = std::string(id)] { launchTool(id); }));
    items.push_back(MenuItem::separator());
    items.push_back(action(tr("Tamsel Settings…"), [this] { actions_.openSettings(SettingsTab::general); }));
    items.push_back(MenuItem::separator());
    std::vector<MenuItem> power;
    // Without the callback the submenu is still added, with no entries.
    if (actions_.powerMenu) actions_.powerMenu(power);
    items.push_back(titledSubmenu(tr("Shut down or log out"), std::move(power)));
    return menu;
}

platform::Menu TaskbarMenus::hiddenIconMenu(const std::string& id) {
    Menu menu = freshTaskbarMenu();
    auto& items = menu.items;
    // A name is needed for the header and for "Open". When the extra has none to give, the menu
    // starts at "Move to hidden icons", which needs just the id.
    if (const auto name = services_.menuBarExtras().extraName(id)) {
        items.push_back(MenuItem::header(*name));
        items.push_back(action(tr("Open"), [this, id] { services_.menuBarExtras().press(id); }));
        items.push_back(MenuItem::separator());
    }
    items.push_back(action(tr("Move to hidden icons"), [this, id] {
        TaskbarSettings settings = services_.store().settings();
        // An icon counts as hidden by not being in the pinned list, so moving it there means
        // erasing its id. Erasing an id that is not listed changes nothing, and the settings are
        // stored either way.
        std::erase(settings.trayPinnedExtras, id);
        services_.store().setSettings(std::move(settings));
    }));
    items.push_back(action(tr("Taskbar Settings…"), [this] { actions_.openSettings(SettingsTab::taskbar); }));
    return menu;
}

void TaskbarMenus::toggleQuickLaunch() {
    // The copy is taken at the click and not when the menu was built, so settings changed in
    // between are not overwritten with old values.
    TaskbarSettings settings = services_.store().settings();
    settings.separateQuickLaunch = !settings.separateQuickLaunch;
    services_.store().setSettings(std::move(settings));
}

void TaskbarMenus::toggleTaskbarLock() {
    TaskbarSettings settings = services_.store().settings();
    settings.locked = !settings.locked;
    services_.store().setSettings(std::move(settings));
}

void TaskbarMenus::launchTool(const std::string& bundleID) {
    // Checked at the click, since the menu lists its tools whether or not they are installed, and
    // one may have been removed since.
    if (!isApplicationInstalled(platform_, bundleID)) {
        platform_.beeper->beep();
        return;
    }
    services_.actions().launchApp(bundleID, std::nullopt, false);
}

JumpList::Lists TaskbarMenus::jumpLists(const std::string& bundleID) {
    const TaskbarSettings& settings = services_.store().settings();
    // With recent files turned off the limit is 0, otherwise it is the configured length. Both the
    // section on the button's menu and the "Jump list" submenu get their lists here, so the two
    // follow the same limit.
    const int limit = settings.jumpListRecentFiles ? static_cast<int>(settings.jumpListLength) : 0;
    return services_.jumpLists().recentFiles(bundleID, limit);
}

// --- The application button's menu ---

platform::Menu TaskbarMenus::appButtonMenu(const TaskbarItem& item) {
    Menu menu = freshTaskbarMenu();
    auto& items = menu.items;
    const TaskbarSettings& settings = services_.store().settings();
    const bool trusted = services_.permission().isTrusted();
    const bool isPrivate = settings.isPrivate(item.bundleID);
    // Captured by "Close all" at the end. It closes the windows listed when the menu was built, so
    // one opened while the menu is showing is left alone.
    std::vector<std::string> windowIDs;
    for (const auto& w : item.windows) windowIDs.push_back(w.id);

    // These two sections come first and end with a separator of their own when they add anything,
    // so an empty section leaves no stray line at the top.
    appendJumpListSection(item, items);
    appendDockTasksSection(item, items);

    // A single window needs no list, as the entry with the application's name below already leads
    // to it. From two windows on, each gets an entry, titled with the application's name if its
    // own title is missing or empty.
    if (item.windows.size() >= 2) {
        items.push_back(MenuItem::header(tr("Windows")));
        for (const auto& w : item.windows) {
            // Each title keeps its own direction: an override in one ends with it.
            MenuItem entry = action(WindowTitle::isolated(w.title && !w.title->empty() ? *w.title : item.appName),
                                    [this, id = w.id] { services_.actions().activate(id); });
            // Both conditions are needed: a window can be the focused one within an application
            // that is itself in the background.
            if (item.isActive && w.isFocused) entry.state = platform::MenuItemState::on;
            items.push_back(std::move(entry));
        }
        items.push_back(MenuItem::separator());
    }

    // Without a process id there is nothing to activate, so an item marked as running but lacking
    // one is also offered as "Open".
    if (!item.isRunning || !item.processID) {
        items.push_back(action(Format::string(tr("Open %@"), {item.appName}),
                               [this, bundleID = item.bundleID, path = item.appPath] {
                                   services_.actions().launchApp(bundleID, path, false);
                               }));
    } else {
        const int32_t pid = *item.processID;
        const auto& timeouts = services_.windows().timeouts();
        const auto count = timeouts.find(pid);
        // One timeout is tolerated. A count of 1, or no entry for the process, keeps the plain
        // name; a count of 2 or more adds "(Not Responding)". Only the title changes, and the
        // click does the same in either case.
        const bool notResponding = count != timeouts.end() && count->second >= 2;
        const std::string title = notResponding ? Format::string(tr("%@ (Not Responding)"), {item.appName}) : item.appName;
        const auto primary = ClickPolicy::primaryWindow(item);
        // The window is chosen now and its id kept, so the click goes to the window that was
        // primary when the menu opened. When there is none, the application as a whole is
        // activated.
        items.push_back(action(title, [this, pid, windowID = primary ? std::optional(primary->id) : std::nullopt] {
            if (windowID) services_.actions().activate(*windowID);
            else services_.actions().activateApp(pid);
        }));
    }

    if (item.windows.size() == 1) {
        std::vector<MenuItem> snap;
        fillSnapMenu(snap, item.windows.front().id);
        items.push_back(titledSubmenu(tr("Snap window"), std::move(snap)));
    }

    const auto primary = ClickPolicy::primaryWindow(item);
    // A rule records where a window is, so it needs an application id to match on, a window that
    // is not minimized and the permission to read it.
    if (item.bundleID && primary && !primary->minimized && trusted) {
        items.push_back(action(tr("Open windows here every time"), [this, windowID = primary->id] {
            if (auto rule = services_.rules().makeRule(windowID)) services_.rules().save(*rule);
            else platform_.beeper->beep();
        }));
        // The rule "Open windows here every time" made: the application's, without a title filter.
        const auto& rules = *services_.rules().rules;
        const auto rule = std::find_if(rules.begin(), rules.end(), [&](const WindowRule& r) {
            return r.bundleID == *item.bundleID && !r.hasTitleFilter();
        });
        // Only the first matching rule is offered for deletion. Rules with a title filter are
        // passed over in the search, so this entry does not remove them.
        if (rule != rules.end())
            items.push_back(action(Format::string(tr("Stop placing %@ windows"), {item.appName}),
                                   [this, id = rule->id] { services_.rules().deleteRule(id); }));
    }

    // An empty window list is ambiguous: the application may have no windows, or they cannot be
    // read. The hint is shown only in the second case, for a running application without the
    // permission.
    if (item.windows.empty() && item.isRunning && !trusted) {
        MenuItem hint = MenuItem::header(tr("Window list needs the Accessibility permission"));
        items.push_back(std::move(hint));
    }

    if (!item.windows.empty()) {
        std::vector<std::string> minimized, shown;
        // Each window goes into exactly one list, and each list that is not empty gets its entry.
        // With three windows, one of them minimized, "Restore all windows" gets 1 id and "Minimize
        // all windows" gets 2. The wording follows the total of 3, not the number still shown.
        for (const auto& w : item.windows) (w.minimized ? minimized : shown).push_back(w.id);
        if (!minimized.empty())
            items.push_back(action(tr("Restore all windows"), [this, minimized] { restoreAllWindows(minimized); }));
        if (!shown.empty())
            items.push_back(action(tr(item.windows.size() == 1 ? "Minimize" : "Minimize all windows"),
                                   [this, shown] { services_.actions().minimize(shown); }));
    }

    items.push_back(MenuItem::separator());

    // Pinning, hiding and jump lists are stored by application id, so an item without one skips
    // the whole block. Pinning also needs a path to save, so an application that is not pinned and
    // has no path gets no pin entry.
    if (item.bundleID) {
        const std::string bundleID = *item.bundleID;
        if (services_.store().isPinned(bundleID)) {
            items.push_back(action(tr("Unpin from taskbar"), [this, bundleID] { services_.store().unpin(bundleID); }));
        } else if (item.appPath) {
            items.push_back(action(tr("Pin to taskbar"), [this, bundleID, path = *item.appPath, name = item.appName] {
                PinnedApp app;
                app.bundleID = bundleID;
                app.path = path;
                app.name = name;
                services_.store().pin(app);
            }));
        }
        items.push_back(action(tr("Don't show on the taskbar"), [this, bundleID] { hideFromTaskbar(bundleID); }));
        if (!isPrivate) {
            std::vector<MenuItem> jumpList;
            fillJumpListMenu(jumpList, item, bundleID);
            items.push_back(titledSubmenu(tr("Jump list"), std::move(jumpList)));
        }
    }

    // Needs just the path, so it is offered for applications that are not running as well.
    if (item.appPath)
        items.push_back(action(tr("Show in Finder"), [this, path = *item.appPath] {
            platform_.workspace->activateFileViewerSelecting({path});
        }));

    // What follows acts on open windows or on a process, so a button that is only pinned ends
    // here.
    if (!item.isRunning) return menu;

    items.push_back(MenuItem::separator());
    if (!item.windows.empty()) {
        const std::string title = item.windows.size() == 1
                                      ? tr("Close window")
                                      : Format::string(tr("Close all %ld windows"), {static_cast<long>(item.windows.size())});
        items.push_back(action(title, [this, windowIDs] { services_.actions().close(windowIDs); }));
    }

    if (!item.processID) return menu;
    const int32_t pid = *item.processID;
    // An item without an application id compares unequal and gets the ordinary quit entries.
    if (item.bundleID == menuFinderID) {
        // The system starts the Finder again by itself.
        items.push_back(action(tr("Relaunch Finder"), [this, pid] { services_.actions().forceQuit(pid); }));
        return menu;
    }
    // Both quit entries go through callbacks given the name beside the process id, while the
    // Finder's entry above calls the service directly.
    items.push_back(action(Format::string(tr("Quit %@"), {item.appName}),
                           [this, pid, name = item.appName] { actions_.quitApp(pid, name); }));
    items.push_back(action(Format::string(tr("Force Quit %@"), {item.appName}),
                           [this, pid, name = item.appName] { actions_.confirmForceQuit(pid, name); }));
    return menu;
}

void TaskbarMenus::appendJumpListSection(const TaskbarItem& item, std::vector<MenuItem>& menu) {
    // Nothing is read or prepared for an application marked private, which keeps its files out of
    // this menu. appButtonMenu leaves out the "Jump list" submenu on the same setting.
    if (!item.bundleID || services_.store().settings().isPrivate(item.bundleID)) return;
    // Must stay ahead of jumpLists(), so that whatever the callback prepares is there when the
    // lists are read. The submenu built later in the same menu benefits too.
    if (actions_.prepareJumpList) actions_.prepareJumpList(item);
    const std::string bundleID = *item.bundleID;
    const JumpList::Lists lists = jumpLists(bundleID);
    const std::string home = platform_.files->homeDirectory();
    // Captures by reference, which is fine as it runs only within this call. The handlers made
    // inside outlive it and so copy the path and ids. An empty list adds no header.
    const auto addFiles = [&](const char* header, const std::vector<JumpListFile>& files) {
        if (files.empty()) return;
        menu.push_back(MenuItem::header(tr(header)));
        for (const auto& file : files) {
            MenuItem entry = action(file.name(), [this, path = file.path, bundleID, appPath = item.appPath] {
                services_.jumpLists().open(path, bundleID, appPath);
            });
            entry.icon = platform_.icons->iconForFile(file.path);
            entry.toolTip = menuTildePath(file.path, home);
            menu.push_back(std::move(entry));
        }
    };
    addFiles("Pinned", lists.pinned);
    addFiles("Recent", lists.recent);
    if (!lists.pinned.empty() || !lists.recent.empty()) menu.push_back(MenuItem::separator());
}

void TaskbarMenus::appendDockTasksSection(const TaskbarItem& item, std::vector<MenuItem>& menu) {
    const TaskbarSettings& settings = services_.store().settings();
    // The tasks come from the Dock's menu for a running application, looked up by its path, and
    // need the Accessibility permission. If one condition fails the section is left out without a
    // hint.
    if (!settings.dockMenuItems || !services_.permission().isTrusted() || !item.isRunning || !item.appPath) return;
    if (settings.isPrivate(item.bundleID)) return;
    const std::string& appPath = *item.appPath;
    // A record without entries has no tasks to show, so a read under way is shown as for none.
    if (const auto record = dockMenus_.cachedDockRecord(appPath); record && !record->entries.empty()) {
        menu.push_back(MenuItem::header(tr("Tasks")));
        appendDockMenuEntries(record->entries, {}, appPath, menu);
        menu.push_back(MenuItem::separator());
    } else if (dockMenus_.isDockReadRunning(appPath)) {
        menu.push_back(MenuItem::header(tr("Loading Tasks…")));
        menu.push_back(MenuItem::separator());
    }
}

void TaskbarMenus::appendDockMenuEntries(const std::vector<DockMenuEntry>& entries, const std::vector<std::string>& path,
                                         const std::string& appPath, std::vector<MenuItem>& menu) {
    // The order of the tests matters. An entry with children becomes a submenu before its enabled
    // flag is looked at, and only a childless one can be pressed or greyed out.
    for (const auto& entry : entries) {
        if (entry.isSeparator) {
            menu.push_back(MenuItem::separator());
        } else if (!entry.children.empty()) {
            // `path` holds the titles of the enclosing submenus, outermost first. For "PDF" inside
            // "Export" the nested call gets {"Export"}, and a click presses that path with the
            // title "PDF". A copy is extended so that the entries after this one keep the shorter
            // path.
            std::vector<std::string> inner = path;
            inner.push_back(entry.title);
            std::vector<MenuItem> submenu;
            appendDockMenuEntries(entry.children, inner, appPath, submenu);
            menu.push_back(titledSubmenu(entry.title, std::move(submenu)));
        } else if (entry.enabled) {
            MenuItem item = action(entry.title, [this, appPath, path, title = entry.title] {
                dockMenus_.pressDockMenuItem(appPath, path, title);
            });
            if (entry.checked) item.state = platform::MenuItemState::on;
            menu.push_back(std::move(item));
        } else {
            // Built without action(), since an item that cannot be chosen needs no handler.
            MenuItem item;
            item.title = entry.title;
            item.enabled = false;
            menu.push_back(std::move(item));
        }
    }
}

void TaskbarMenus::fillSnapMenu(std::vector<MenuItem>& submenu, const std::string& windowID) {
    for (const auto& row : snapMenuRows) {
        if (!row.target) {
            submenu.push_back(MenuItem::separator());
            continue;
        }
        // The target is copied out of the row, and the callback is tested at the click, so without
        // one the entry does nothing.
        submenu.push_back(action(tr(row.title), [this, windowID, target = *row.target] {
            if (actions_.snap) actions_.snap(windowID, target);
        }));
    }
}

void TaskbarMenus::fillJumpListMenu(std::vector<MenuItem>& submenu, const TaskbarItem& item, const std::string& bundleID) {
    const JumpList::Lists lists = jumpLists(bundleID);
    // Handlers keep a copy of this helper, as the local is gone by the time they run. The change
    // functions passed to it refer to the handler's own path and id, so changeData has to run them
    // before it returns. Saving is scheduled after the change, so the saved data includes it.
    const auto edit = [this](std::function<void(JumpListData&)> change) {
        services_.jumpLists().changeData(change);
        services_.jumpLists().scheduleSave();
    };
    // Gives a file a submenu of the actions that suit its list: a pinned file can be unpinned, a
    // recent one pinned or removed. Clicking a file here does not open it; that is done from the
    // section at the top of the button's menu.
    const auto fileItem = [&](const JumpListFile& file, std::vector<MenuItem> actions) {
        MenuItem entry = titledSubmenu(file.name(), std::move(actions));
        entry.icon = platform_.icons->iconForFile(file.path);
        submenu.push_back(std::move(entry));
    };
    for (const auto& file : lists.pinned)
        fileItem(file, {action(tr("Unpin from this list"), [edit, path = file.path, bundleID] {
                     edit([&](JumpListData& data) { data.unpin(path, bundleID); });
                 })});
    for (const auto& file : lists.recent)
        fileItem(file, {action(tr("Pin to this list"), [edit, path = file.path, bundleID] {
                            edit([&](JumpListData& data) { data.pin(path, bundleID); });
                        }),
                        action(tr("Remove from this list"), [edit, path = file.path, bundleID] {
                            edit([&](JumpListData& data) { data.hide(path, bundleID); });
                        })});
    if (!lists.pinned.empty() || !lists.recent.empty()) submenu.push_back(MenuItem::separator());
    submenu.push_back(action(tr("Pin Files…"), [this, bundleID, name = item.appName] {
        services_.jumpLists().pinFilesWithPanel(bundleID, name);
    }));
    submenu.push_back(action(tr("Clear Recent Files"), [this, bundleID] {
        // The clock is read at the click and not at build time, so files opened while the menu was
        // showing still fall before the moment of clearing. The result is saved at once instead of
        // being scheduled.
        const Date now = platform_.clock->now();
        services_.jumpLists().changeData([&](JumpListData& data) { data.clearRecent(bundleID, now); });
        services_.jumpLists().save();
    }));
}

void TaskbarMenus::restoreAllWindows(const std::vector<std::string>& windowIDs) {
    platform::Accessibility& ax = *platform_.accessibility;
    for (const auto& id : windowIDs) {
        const auto window = services_.windows().window(id);
        // The ids date from when the menu was built, so a window closed since is skipped and the
        // rest are still restored.
        if (!window) continue;
        const int32_t pid = window->record.processID;
        // A hidden application keeps its windows off the screen even when they are not minimized,
        // so it is shown first.
        if (const auto app = platform_.workspace->runningApplication(pid); app && app->isHidden()) app->unhide();
        // The window has to leave the Dock before it can be made main, raised and focused. Each
        // turn of the loop repeats this, so the last window in the list is the last to receive
        // focus. The refresh then lets the registry pick up the new state.
        ax.setAttributeValue(window->element, "AXMinimized", platform::AXAttributeValue::boolean(false));
        ax.setAttributeValue(window->element, "AXMain", platform::AXAttributeValue::boolean(true));
        ax.performAction(window->element, "AXRaise");
        services_.actions().focus(pid, window->element);
        services_.windows().scheduleRefresh({pid});
    }
}

void TaskbarMenus::hideFromTaskbar(const std::string& bundleID) {
    // Unpinning comes before the settings are copied. In the other order, storing the copy could
    // bring back anything that unpinning had changed in them.
    services_.store().unpin(bundleID);
    TaskbarSettings settings = services_.store().settings();
    auto& excluded = settings.excludedBundleIDs;
    // Keeps the list free of duplicates. An application already on it is still unpinned, but the
    // settings are not stored again.
    if (std::find(excluded.begin(), excluded.end(), bundleID) == excluded.end()) {
        excluded.push_back(bundleID);
        services_.store().setSettings(std::move(settings));
    }
}

}  // namespace tamsel
