/*
 * Routes a click on a bar's part to its effect, and carries out a button's click in three steps.
 * Focus is first read afresh into a marked copy of the item, the click policy then picks an action
 * from that copy, and perform runs it on the application, a window or the window list. Shift and
 * control clicks skip the policy. The window list stays open until the branch that needs its state
 * has run, because a second click on the same button has to find it open in order to close it.
 */
#include "app/shell/ClickRouter.h"

#include <algorithm>

#include "app/shell/Frontmost.h"
#include "app/shell/SettingsApplier.h"
#include "app/tracking/AXHelpers.h"
#include "app/tracking/LaunchHelpers.h"
#include "core/ClickPolicy.h"
#include "core/ScreenGeometry.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/MenuPresenter.h"
#include "platform/Workspace.h"

namespace tamsel {

ClickRouter::ClickRouter(const platform::Platform& platform, ShellServices& services, PopupSet& popups, BarSet& bars,
                         QuickLookPoll& quickLook, ShellWindows& windows)
    : platform_(platform),
      services_(services),
      popups_(popups),
      bars_(bars),
      quickLook_(quickLook),
      windows_(windows),
      icons_(*platform.icons),
      pending_(*platform.mainLoop) {}

// A popup that was never hidden gives no time and counts as not recent. With a guard of 0.25, one
// hidden at uptime 10.0 stays closed for a click at 10.1 and opens for a click at 10.3.
bool ClickRouter::hiddenRecently(std::optional<double> hiddenAt) const {
    return hiddenAt && platform_.clock->uptime() - *hiddenAt < reopenGuard;
}

// The target carries only an id, so the item is looked up in the bar at the moment of the click,
// and a button that has gone since is ignored. Shift is tested before control, so holding both
// opens a new window.
void ClickRouter::activate(TaskbarBarSeam& bar, const HitTarget& target, uint64_t modifierFlags) {
    using Kind = HitTarget::Kind;
    popups_.closeOthers(target.kind);
    WindowListControllerSeam& windowList = popups_.windowList();
    switch (target.kind) {
        case Kind::item: {
            const auto item = bar.item(target.id);
            if (!item) return;
            if (modifierFlags & platform::EventFlag::shift) {
                windowList.hide();
                openNewWindow(*item);
            } else if ((modifierFlags & platform::EventFlag::control) && item->windows.size() >= 2) {
                // Control needs at least two windows to step between; with fewer, the click falls
                // through to the plain one below.
                windowList.hide();
                focusNextWindow(*item);
            } else {
                // The window list is not hidden here, since perform must still see which item it
                // shows to toggle it.
                click(*item, bar);
            }
            return;
        }
        case Kind::trayIcon:
            windowList.hide();
            services_.menuBarExtras().press(target.id);
            return;
        case Kind::start: {
            windowList.hide();
            StartMenuControllerSeam& startMenu = popups_.startMenu();
            // The visible state is asked first, so a click on an open menu closes it. The time
            // check covers a menu that was hidden just before this click arrived, which would
            // otherwise open again at once.
            if (startMenu.isVisible())
                startMenu.hide();
            else if (!hiddenRecently(startMenu.hiddenAt()))
                startMenu.show(bar);
            return;
        }
        case Kind::search: {
            windowList.hide();
            popups_.startMenu().hide();
            SearchControllerSeam& search = popups_.search();
            if (search.isVisible())
                search.hide();
            else if (!hiddenRecently(search.hiddenAt()))
                search.show(bar, "");
            return;
        }
        case Kind::overflow:
            windowList.hide();
            showOverflowMenu(bar);
            return;
        case Kind::permission: windows_.showOnboarding(true); return;
        case Kind::audio: openSoundSettings(platform_); return;
        case Kind::clock:
            windowList.hide();
            popups_.calendar().show(bar);
            return;
        case Kind::showDesktop: {
            windowList.hide();
            services_.showDesktop().toggle();
            return;
        }
        case Kind::inputSource:
            windowList.hide();
            services_.trayStatus().cycleInputSource();
            return;
        case Kind::quickSettings:
            windowList.hide();
            popups_.quickSettings().toggle(bar);
            return;
        case Kind::hiddenIcons:
            windowList.hide();
            popups_.hiddenIcons().show(bar);
            return;
        case Kind::weather:
            windowList.hide();
            popups_.weather().show(bar);
            return;
        case Kind::resources:
            windowList.hide();
            popups_.closePopups();
            services_.taskManager().show(TaskManagerTab::performance);
            return;
    }
}

// With accessibility granted, each window of the panel's process is raised before the process is
// activated. Without it only the activation happens, and with no panel nothing does.
void ClickRouter::raiseQuickLook() {
    const auto& panel = quickLook_.panel();
    if (!panel) return;
    const int32_t pid = panel->processID;
    if (services_.permission().isTrusted()) {
        platform::Accessibility& ax = *platform_.accessibility;
        const platform::AXUIElement app = ax.createApplication(pid);
        // Accessibility calls wait for the other process to answer, so the timeout bounds how long
        // an unresponsive one can hold up the main thread.
        ax.setMessagingTimeout(app, messagingTimeout);
        for (const platform::AXUIElement& window : axElements(ax, app, "AXWindows").first)
            ax.performAction(window, "AXRaise");
    }
    if (auto running = platform_.workspace->runningApplication(pid))
        running->activate({.activateAllWindows = false, .activateIgnoringOtherApps = true});
}

void ClickRouter::click(const TaskbarItem& item, TaskbarBarSeam& bar) {
    // The Quick Look button is told apart by its fixed id and never reaches the click policy.
    if (item.id == QuickLookPanel::itemID) {
        popups_.windowList().hide();
        raiseQuickLook();
        return;
    }
    // The item's focus and active flag date from when it was built. They are read again so that
    // the policy decides on the present state, and perform gets the same marked copy the policy
    // saw.
    const TaskbarItem marked = focusedWindow(item);
    perform(ClickPolicy::action(marked, services_.store().settings().clickActiveMinimizes), marked, bar);
}

void ClickRouter::perform(const TaskbarClickAction& action, const TaskbarItem& item, TaskbarBarSeam& bar) {
    using Kind = TaskbarClickAction::Kind;
    WindowListControllerSeam& windowList = popups_.windowList();
    // For the window list action the list is left alone, because the case below compares its
    // visible item with the clicked one.
    if (action.kind != Kind::showWindowList) windowList.hide();
    AppRegistry& apps = services_.apps();
    switch (action.kind) {
        case Kind::launch: services_.actions().launchApp(action.bundleID, action.path, false); return;
        case Kind::activateApp: services_.actions().activateApp(action.processID); return;
        case Kind::hideApp:
            if (auto running = apps.instance(action.processID)) running->hide();
            return;
        case Kind::focusWindow:
        case Kind::restoreWindow: services_.actions().activate(action.windowID); return;
        case Kind::minimizeWindow: {
            // Hiding keeps the only window of an application where it is.
            if (services_.store().settings().hideInsteadOfMinimize && item.processID) {
                // The count is taken from the registry by process and not from the item, since
                // hiding takes away all windows of the application. With two windows the clicked
                // one alone is minimized.
                const auto& byPID = services_.windows().windowsByPID();
                const auto it = byPID.find(*item.processID);
                if (it != byPID.end() && it->second.size() == 1) {
                    if (auto running = apps.instance(*item.processID)) running->hide();
                    return;
                }
            }
            services_.actions().minimize(action.windowID);
            return;
        }
        case Kind::showWindowList: {
            // A second click on the same button closes the list; a click on another button goes on
            // to show that item's list at its own anchor.
            if (windowList.visibleItemID() == item.id) {
                windowList.hide();
                return;
            }
            const auto anchor = bar.screenFrame(HitTarget::item(item.id));
            // The button may have no frame on this bar, and then there is nothing to attach the
            // list to.
            if (!anchor) return;
            windowList.show(item, bar, true, *anchor);
            return;
        }
    }
}

// Takes the frontmost process from the workspace and the focused window from accessibility, and
// lets the policy mark a copy. An item without a process comes back unchanged. Without permission,
// windows or a readable focus, the id stays empty and marking rests on the frontmost process
// alone.
TaskbarItem ClickRouter::focusedWindow(const TaskbarItem& item) {
    if (!item.processID) return item;
    std::optional<std::string> focusedID;
    if (services_.permission().isTrusted() && !item.windows.empty()) {
        platform::Accessibility& ax = *platform_.accessibility;
        const platform::AXUIElement app = ax.createApplication(*item.processID);
        ax.setMessagingTimeout(app, messagingTimeout);
        const auto read = ax.copyAttributeValue(app, "AXFocusedWindow");
        // The attribute can be read and still hold no element, so both are checked before the
        // element is turned into the registry's window id, the form the item's windows are known
        // by.
        if (read.ok())
            if (const platform::AXUIElement* focused = read.value.elementValue())
                focusedID = services_.windows().windowID(*item.processID, *focused);
    }
    return ClickPolicy::markingFocus(item, frontmostPID(*platform_.workspace), focusedID);
}

// Steps through the windows in the item's order and wraps at the end: with three windows and the
// last focused, (2 + 1) % 3 gives 0, the first. An application that is not active starts at the
// first window whatever its focus.
void ClickRouter::focusNextWindow(const TaskbarItem& item) {
    const TaskbarItem marked = focusedWindow(item);
    // The final index is used unchecked, so an empty list must leave here.
    if (marked.windows.empty()) return;
    size_t target = 0;
    if (marked.isActive) {
        const auto focused = std::find_if(marked.windows.begin(), marked.windows.end(),
                                          [](const WindowRecord& w) { return w.isFocused; });
        if (focused != marked.windows.end())
            target = (static_cast<size_t>(focused - marked.windows.begin()) + 1) % marked.windows.size();
    }
    services_.actions().activate(marked.windows[target].id);
}

void ClickRouter::openNewWindow(const TaskbarItem& item) {
    if (item.isRunning && item.processID && services_.permission().isTrusted()) {
        const int32_t pid = *item.processID;
        services_.actions().activateApp(pid);
        // The delay gives the application time to come forward before the keys arrive. The wait is
        // held in pending_ so that stop can still drop it.
        pending_.after(newWindowDelay, [this, pid] { postNewWindowShortcut(pid); });
        return;
    }
    services_.actions().launchApp(item.bundleID, item.appPath, false);
}

// Key down and key up are sent as a pair, both with command set, straight to the process and not
// to whatever is frontmost. Without an event service nothing is sent.
void ClickRouter::postNewWindowShortcut(int32_t pid) {
    if (!platform_.events) return;
    platform_.events->postToPid(pid, platform::Event::keyboard(newWindowKeyCode, true, platform::EventFlag::command));
    platform_.events->postToPid(pid, platform::Event::keyboard(newWindowKeyCode, false, platform::EventFlag::command));
}

// Builds one entry for each button that did not fit, and places the menu by the overflow button,
// or by the whole panel when that button has no frame.
void ClickRouter::showOverflowMenu(TaskbarBarSeam& bar) {
    const TaskbarSettings& s = services_.store().settings();
    platform::Menu menu;
    menu.appearance = SettingsApplier::menuAppearance(s);
    // The entries keep the bar's id instead of a reference, and look the bar up again when chosen.
    const std::string barID = bar.display().area.id;
    for (const TaskbarItem& item : bar.overflow()) {
        platform::MenuItem entry;
        entry.title = item.title;
        entry.icon = icons_.icon(item.appPath);
        // The item is copied into the handler, so the entry acts on the button as it was when the
        // menu was built. It goes through click, so the policy and the Quick Look case apply but
        // modifiers do not.
        entry.handler = [this, alive = std::weak_ptr<int>(alive_), barID, item] {
            // The bar may have gone while the menu was open.
            if (alive.expired()) return;
            if (TaskbarBarSeam* owner = bars_.bar(barID)) click(item, *owner);
        };
        menu.items.push_back(std::move(entry));
    }
    const Rect anchor = bar.screenFrame(HitTarget::plain(HitTarget::Kind::overflow)).value_or(bar.panelFrame());
    const Rect screen = bar.display().screen.visibleFrame;
    // The menu is measured before it opens, as its place depends on its size, the bar's edge and
    // the visible part of the screen.
    const Rect frame = ScreenGeometry::popupFrame(platform_.menus->size(menu), anchor, PopupAlignment::center(), s.edge,
                                                  bar.panelFrame(), screen, 4, 4);
    platform_.menus->popUp(menu, {frame.minX(), frame.maxY()});
}

}  // namespace tamsel
