#pragma once

#include <memory>
#include <optional>

#include "app/shell/ArrangementMenus.h"
#include "app/shell/BarDrops.h"
#include "app/shell/BarSet.h"
#include "app/shell/ButtonRefresh.h"
#include "app/shell/ClickRouter.h"
#include "app/shell/DockMenuPrefetch.h"
#include "app/shell/FrontWindowOps.h"
#include "app/shell/HiddenIconsHooks.h"
#include "app/shell/HotkeyDispatch.h"
#include "app/shell/HoverPreviews.h"
#include "app/shell/LaunchSequence.h"
#include "app/shell/PopupSet.h"
#include "app/shell/PowerMenu.h"
#include "app/shell/QuickLookPoll.h"
#include "app/shell/QuitFlow.h"
#include "app/shell/ServiceFactorySeam.h"
#include "app/shell/SettingsApplier.h"
#include "app/shell/ShellServices.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/StatusMenu.h"
#include "app/shell/SwitcherItems.h"
#include "app/shell/TaskbarMenus.h"
#include "app/shell/TrackingEvents.h"
#include "app/shell/WindowFitting.h"
#include "app/shell/WindowMenu.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"

namespace tamsel {

// The one object that owns every service, popup and taskbar of the running program. It makes
// the services and its collaborators in a fixed order, wires their callbacks to each other
// (each holding the coordinator weakly), starts them in order behind the launch guard and stops
// them on quit. The work itself is the collaborators': the launch sequence, the bar set, the
// button refresh, the click router, the bars' drags and drops, the settings applier, the popup
// set, the Quick Look poll, the switcher items, window fitting, the tracking events, the hover
// previews, the Dock-menu prefetch, the front-window operations, the window menu, the
// shortcuts, the arrangement menus, the bars' context menus and
// the status menu. Main thread only.
class AppCoordinator : public TaskbarBarOwner {
public:
    static constexpr const char* onboardingCompletedKey = ShellWindows::onboardingCompletedKey;

    // Makes every eager service and collaborator; shows and starts nothing. The diagnostics
    // centre and the factory outlive the coordinator.
    AppCoordinator(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ServiceFactorySeam& factory);
    ~AppCoordinator() override;
    AppCoordinator(const AppCoordinator&) = delete;
    AppCoordinator& operator=(const AppCoordinator&) = delete;

    void start();
    void stop();

    void accessibilityTrustChanged(bool trusted);
    void openSettings(SettingsTab tab) { shellWindows_.openSettings(tab); }
    bool safeMode() const { return launch_.safeMode(); }
    bool barsSuspended() const { return bars_.isSuspended(); }

    // What a bar reports.
    std::optional<platform::MenuAppearance> menuAppearance() const override { return applier_.menuAppearance(); }
    void activate(TaskbarBarSeam& bar, const HitTarget& target, uint64_t modifierFlags) override {
        clicks_.activate(bar, target, modifierFlags);
    }
    void openNewWindow(const TaskbarItem& item) override { clicks_.openNewWindow(item); }
    void closePopups() override { popups_.closePopups(); }
    bool isAnyPopupVisible() override { return popups_.isAnyPopupVisible(); }
    void hideWindowList() override { popups_.windowList().hide(); }
    void hoverChanged(TaskbarBarSeam& bar, const std::optional<HitTarget>& target) override {
        hover_.hoverChanged(bar, target);
    }
    std::optional<platform::Menu> contextMenu(TaskbarBarSeam& bar, const std::optional<HitTarget>& target) override {
        return menus_.contextMenu(bar, target);
    }
    void scheduleRebuild() override { buttons_.scheduleRebuild(); }
    void pinDraggedButton(TaskbarBarSeam& bar, const std::string& id, int index) override {
        drops_.pinDraggedButton(bar, id, index);
    }
    void commitButtonDrag(const std::string& id, const std::vector<TaskbarItem>& order) override {
        drops_.commitButtonDrag(id, order);
    }
    void taskbarDraggedToEdge(TaskbarEdge edge) override { drops_.taskbarDraggedToEdge(edge); }
    void dragHoverActivate(TaskbarBarSeam& bar, const std::string& itemID) override {
        drops_.dragHoverActivate(bar, itemID);
    }
    void openDroppedFiles(TaskbarBarSeam& bar, const std::vector<std::string>& files,
                          const std::string& itemID) override {
        drops_.openDroppedFiles(bar, files, itemID);
    }
    void pinDroppedApps(const std::vector<std::string>& applications, int index) override {
        drops_.pinDroppedApps(applications, index);
    }

    // Quitting other applications and this program.
    void quitApp(int32_t pid, const std::string& appName) { quit_.quitApp(pid, appName); }
    void confirmForceQuit(int32_t pid, const std::string& appName) { quit_.confirmForceQuit(pid, appName); }
    void quitWithRestorePrompt() { quit_.quitWithRestorePrompt(); }
    // Appends the power items to the "Shut down or log out" submenu.
    void powerMenu(std::vector<platform::MenuItem>& submenu);
    void performPowerAction(PowerAction action) { services_.powerActions().perform(action); }

    // Commands of the taskbar and status menus.
    void toggleShowDesktop() { services_.showDesktop().toggle(); }
    // Over every popup; the window keeps the page it showed last.
    void openTaskManager();
    // Asks where to save the diagnostics report and writes it with the shell's state of now.
    void exportDiagnostics();

    // The status item's menu and its text from the meter.
    platform::Menu buildStatusMenu() { return statusMenu_.buildStatusMenu(); }
    void updateStatusItemText() { services_.statusItem().setText(statusMenu_.statusItemText()); }

    ShellServices& services() { return services_; }
    SettingsStore& store() { return services_.store(); }
    ShellWindows& shellWindows() { return shellWindows_; }
    PopupSet& popups() { return popups_; }
    QuickLookPoll& quickLook() { return quickLook_; }
    BarSet& bars() { return bars_; }
    WindowFitting& fitting() { return fitting_; }
    ButtonRefresh& buttons() { return buttons_; }
    SwitcherItems& switcherItems() { return switcherItems_; }
    LaunchSequence& launch() { return launch_; }
    SettingsApplier& settingsApplier() { return applier_; }
    ClickRouter& clicks() { return clicks_; }
    BarDrops& drops() { return drops_; }
    TrackingEvents& events() { return events_; }
    HoverPreviews& hover() { return hover_; }
    FrontWindowOps& front() { return front_; }
    WindowMenu& windowMenu() { return windowMenu_; }
    HotkeyDispatch& hotkeys() { return hotkeys_; }
    QuitFlow& quitFlow() { return quit_; }
    ArrangementMenus& arrangement() { return arrangement_; }
    DockMenuPrefetch& dockMenus() { return dockMenus_; }
    TaskbarMenus& menus() { return menus_; }
    StatusMenu& statusMenu() { return statusMenu_; }

    // The arrangement items of the taskbar and status menus, for a display.
    void arrangementMenuItems(std::vector<platform::MenuItem>& menu, const DisplayArea& display) {
        arrangement_.arrangementMenuItems(menu, display);
    }
    void saveSettingsAsProfile() { arrangement_.saveSettingsAsProfile(); }
    // Asks about applications not running, restores later and reports the result.
    void restoreWorkspace(const WorkspaceSnapshot& snapshot) { arrangement_.restoreWorkspace(snapshot); }

private:
    void wireServices();
    void wireInterface();

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    ShellServices services_;
    ShellWindows shellWindows_;
    PopupSet popups_;
    QuickLookPoll quickLook_;
    BarSet bars_;
    WindowFitting fitting_;
    ButtonRefresh buttons_;
    SwitcherItems switcherItems_;
    LaunchSequence launch_;
    SettingsApplier applier_;
    ClickRouter clicks_;
    HiddenIconsHooks hiddenIcons_;
    BarDrops drops_;
    TrackingEvents events_;
    DockMenuPrefetch dockMenus_;
    HoverPreviews hover_;
    FrontWindowOps front_;
    WindowMenu windowMenu_;
    HotkeyDispatch hotkeys_;
    QuitFlow quit_;
    ArrangementMenus arrangement_;
    TaskbarMenus menus_;
    StatusMenu statusMenu_;
    std::optional<platform::ObserverToken> spaceObserver_;
    bool started_ = false;
    // Closures handed out hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
