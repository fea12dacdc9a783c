#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/BarFactory.h"
#include "app/shell/DockMenuPrefetch.h"
#include "app/shell/HitTarget.h"
#include "app/shell/PopupSet.h"
#include "app/shell/SettingsNavigation.h"
#include "app/shell/ShellServices.h"
#include "app/shell/WindowMenu.h"
#include "core/DisplayArea.h"
#include "core/DockMenu.h"
#include "core/SnapTarget.h"
#include "core/TaskbarItem.h"
#include "platform/Menu.h"
#include "platform/Platform.h"

namespace tamsel {

// The right-click menus of a bar: the taskbar menu, the Start button's, a tray icon's and an
// application button's, chosen by the part that was clicked. Built afresh on each request; the
// items' actions hold the menus weakly and act on what they captured. Main thread.
class TaskbarMenus {
public:
    // What the menus call on the coordinator's other collaborators.
    struct Actions {
        std::function<void(std::vector<platform::MenuItem>&, const DisplayArea&)> arrangementMenuItems;
        std::function<void(std::vector<platform::MenuItem>&)> powerMenu;
        std::function<void()> toggleShowDesktop;
        std::function<void()> openTaskManager;
        std::function<void()> quitWithRestorePrompt;
        std::function<void(SettingsTab)> openSettings;
        std::function<void(int32_t, const std::string&)> quitApp;
        std::function<void(int32_t, const std::string&)> confirmForceQuit;
        std::function<void(const TaskbarItem&)> prepareJumpList;
        std::function<void(const std::string& windowID, SnapTarget)> snap;
    };

    TaskbarMenus(const platform::Platform& platform, ShellServices& services, PopupSet& popups, WindowMenu& windowMenu,
                 DockMenuPrefetch& dockMenus, Actions actions);
    TaskbarMenus(const TaskbarMenus&) = delete;
    TaskbarMenus& operator=(const TaskbarMenus&) = delete;

    // The menu for a part of `bar` (none: the empty bar); none for the Quick Look button or an
    // item the bar does not hold. Every popup closes first, except for the Quick Look button.
    std::optional<platform::Menu> contextMenu(TaskbarBarSeam& bar, const std::optional<HitTarget>& target);
    platform::Menu taskbarBackgroundMenu(TaskbarBarSeam& bar);
    platform::Menu startButtonMenu();
    platform::Menu hiddenIconMenu(const std::string& id);
    platform::Menu appButtonMenu(const TaskbarItem& item);

    void toggleQuickLaunch();
    void toggleTaskbarLock();
    // Opens or brings forward the application; beeps when it is not installed.
    void launchTool(const std::string& bundleID);

private:
    void appendJumpListSection(const TaskbarItem& item, std::vector<platform::MenuItem>& menu);
    void appendDockTasksSection(const TaskbarItem& item, std::vector<platform::MenuItem>& menu);
    void appendDockMenuEntries(const std::vector<DockMenuEntry>& entries, const std::vector<std::string>& path,
                               const std::string& appPath, std::vector<platform::MenuItem>& menu);
    void fillSnapMenu(std::vector<platform::MenuItem>& submenu, const std::string& windowID);
    void fillJumpListMenu(std::vector<platform::MenuItem>& submenu, const TaskbarItem& item, const std::string& bundleID);
    void restoreAllWindows(const std::vector<std::string>& windowIDs);
    void hideFromTaskbar(const std::string& bundleID);
    platform::MenuItem action(std::string title, std::function<void()> handler);
    JumpList::Lists jumpLists(const std::string& bundleID);

    platform::Platform platform_;
    ShellServices& services_;
    PopupSet& popups_;
    WindowMenu& windowMenu_;
    DockMenuPrefetch& dockMenus_;
    Actions actions_;
    // The items' handlers hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
