#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/shell/HotkeyAction.h"
#include "app/shell/ServiceFactory.h"
#include "app/shell/SettingsNavigation.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/Debouncer.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/MemoryTrim.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "core/OrderTracker.h"
#include "core/WindowMRU.h"
#include "platform/Menu.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// The one object that owns every service, popup and taskbar of the running program: it creates
// them in a fixed order, starts them behind the crash-loop guard, switches each on or off from
// the settings, safe mode and accessibility trust, and stops them on quit. Main thread only.
class AppCoordinator {
public:
    static constexpr double stableAfter = 30;
    static constexpr double relaunchDelay = 1.5;
    static constexpr double whatsNewDelay = 4;
    static constexpr double fitDelay = 0.2;
    static constexpr double rebuildDelay = 0.05;
    static constexpr const char* onboardingCompletedKey = "onboarding.completed";

    // Creates every eager service in order; shows and starts nothing. The diagnostics centre
    // and the factory outlive the coordinator.
    AppCoordinator(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ServiceFactory& factory);
    ~AppCoordinator();
    AppCoordinator(const AppCoordinator&) = delete;
    AppCoordinator& operator=(const AppCoordinator&) = delete;

    void start();
    void stop();

    // Stores the launch guard as {0, not in progress}.
    void markLaunchStable();
    void accessibilityTrustChanged(bool trusted);
    void relaunchAfterAccessibilityGrant();
    void showSafeModeAlert();
    void showOnboarding(bool atPermissionStep);
    void finishOnboarding();
    void openSettings(SettingsTab tab);

    // Settings application.
    void onSettingsChanged(const SettingsStore::Change& change);
    void settingsDidChange(const SettingsStore::Change& change);
    void applySettings();
    void taskbarVisibilityChanged(bool on);
    void hideAllPopups();
    std::optional<platform::MenuAppearance> menuAppearance() const;

    // Bars: one per display that shows a taskbar.
    void rebuildBars();
    void refreshButtons();
    void scheduleButtonRefresh();
    void activeSpaceDidChange();

    // Lazy services: created on first use.
    WindowActionsSeam& actions();
    WorkspaceEngineSeam& workspaces();
    WindowRuleServiceSeam& rules();
    DisplayRestoreServiceSeam& displayRestore();
    ProfileServiceSeam& profiles();
    WindowListControllerSeam& windowList();
    StartMenuControllerSeam& startMenu();
    TrayPopupSeam& calendar();
    TrayPopupSeam& quickSettings();
    SearchControllerSeam& search();
    TrayPopupSeam& weatherPopup();
    TrayPopupSeam& hiddenIcons();
    TaskManagerControllerSeam& taskManager();

    bool safeMode() const { return safeMode_; }
    bool barsSuspended() const { return barsSuspended_; }
    const std::optional<std::set<HotkeyAction>>& registeredHotkeys() const { return registeredHotkeys_; }
    const std::map<std::string, std::unique_ptr<TaskbarBarSeam>>& bars() const { return bars_; }
    SettingsNavigation& settingsNavigation() { return settingsNavigation_; }

private:
    void wireServices();
    void wireInterface();
    void setFitter(bool on);
    std::shared_ptr<platform::WorkItem> after(double seconds, void (AppCoordinator::*action)());

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    ServiceFactory& factory_;
    MemoryTrim memoryTrim_;
    std::unique_ptr<DockControlSeam> dock_;
    std::unique_ptr<BarFactory> barFactory_;

public:
    // Fields in the order they are created.
    SettingsStore store;
    std::unique_ptr<AccessibilityPermissionSeam> permission;
    DisplayCoordinator displays;
    AppRegistry apps;
    std::unique_ptr<WindowRegistrySeam> windows;
    std::unique_ptr<HotkeyCenterSeam> hotkeys;
    std::unique_ptr<StartKeyMonitorSeam> startKey;
    std::unique_ptr<LayoutServiceSeam> layouts;
    OrderTracker order;
    std::unique_ptr<WindowFitterSeam> fitter;
    std::unique_ptr<ShowDesktopSeam> showDesktop;
    std::unique_ptr<FullScreenWatcherSeam> fullScreen;
    std::unique_ptr<MenuBarFollowerSeam> menuBarFollower;
    std::unique_ptr<TitleBarMenuWatcherSeam> titleBarMenu;
    std::unique_ptr<UpdateCheckerSeam> updates;
    std::unique_ptr<WindowAdjusterSeam> adjuster;
    std::unique_ptr<WindowMenuKeysSeam> windowMenuKeys;
    std::optional<platform::ObserverToken> spaceObserver;
    std::unique_ptr<PreviewServiceSeam> previews;
    std::unique_ptr<JumpListServiceSeam> jumpLists;
    Debouncer rebuildDebounce;
    std::unique_ptr<WhatsNewControllerSeam> whatsNew;
    std::unique_ptr<QuickLookTrackerSeam> quickLook;
    std::unique_ptr<StatusItemControllerSeam> statusItem;
    std::unique_ptr<WindowSwitcherSeam> switcher;
    std::unique_ptr<EdgeSnapWatcherSeam> edgeSnap;
    WindowMRU mru;
    // Shared objects the coordinator starts.
    std::unique_ptr<AppCatalogSeam> catalog;
    std::unique_ptr<MenuBarExtrasSeam> menuBarExtras;
    std::unique_ptr<ResourceMeterSeam> resourceMeter;
    std::unique_ptr<StartableSeam> dockBadges;
    std::unique_ptr<StartableSeam> trayStatus;
    std::unique_ptr<TaskbarWeatherSeam> weather;
    std::unique_ptr<SettingsWindowSeam> settingsWindow;
    std::unique_ptr<OnboardingWindowSeam> onboardingWindow;

private:
    std::unique_ptr<WindowActionsSeam> actions_;
    std::unique_ptr<WorkspaceEngineSeam> workspaces_;
    std::unique_ptr<WindowRuleServiceSeam> rules_;
    std::unique_ptr<DisplayRestoreServiceSeam> displayRestore_;
    std::unique_ptr<ProfileServiceSeam> profiles_;
    std::unique_ptr<WindowListControllerSeam> windowList_;
    std::unique_ptr<StartMenuControllerSeam> startMenu_;
    std::unique_ptr<TrayPopupSeam> calendar_;
    std::unique_ptr<TrayPopupSeam> quickSettings_;
    std::unique_ptr<SearchControllerSeam> search_;
    std::unique_ptr<TrayPopupSeam> weatherPopup_;
    std::unique_ptr<TrayPopupSeam> hiddenIcons_;
    std::unique_ptr<TaskManagerControllerSeam> taskManager_;

    std::map<std::string, std::unique_ptr<TaskbarBarSeam>> bars_;
    std::optional<std::set<HotkeyAction>> registeredHotkeys_;
    SettingsNavigation settingsNavigation_;
    bool safeMode_ = false;
    bool barsSuspended_ = false;
    bool started_ = false;
    // Delayed steps of `start`, cancelled by `stop`.
    std::vector<std::shared_ptr<platform::WorkItem>> pending_;
    // Closures handed out hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
