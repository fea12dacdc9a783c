#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/BarFactory.h"
#include "app/shell/OnboardingServicesSeam.h"
#include "app/shell/SettingsWindowSeam.h"
#include "app/shell/ShellServicesSeam.h"
#include "app/shell/StartServicesSeam.h"
#include "app/shell/TaskManagerServicesSeam.h"
#include "app/shell/TrackingSeam.h"
#include "app/shell/TrayServicesSeam.h"
#include "app/shell/WindowServicesSeam.h"
#include "app/tracking/AppRegistry.h"
#include "platform/Platform.h"

namespace tamsel {

// Makes the services the coordinator owns. Each is asked for once, when the coordinator creates
// it in its fixed order (or on first use for the lazy ones). This base makes the inert
// stand-ins, except for the tracking services that are built; the program and tests override
// what is built.
class ServiceFactory {
public:
    ServiceFactory(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
        : platform(platform), diagnostics(diagnostics) {}
    virtual ~ServiceFactory() = default;

    // Window and app tracking.
    virtual std::unique_ptr<AccessibilityPermissionSeam> makePermission();
    virtual std::unique_ptr<WindowRegistrySeam> makeWindowRegistry(AccessibilityPermissionSeam& permission);
    virtual std::unique_ptr<WindowFitterSeam> makeWindowFitter();
    virtual std::unique_ptr<FullScreenWatcherSeam> makeFullScreenWatcher();
    virtual std::unique_ptr<PreviewServiceSeam> makePreviewService();
    virtual std::unique_ptr<JumpListServiceSeam> makeJumpListService();
    virtual std::unique_ptr<AppCatalogSeam> makeAppCatalog();
    // Launches by identifier are told to `recordLaunch`.
    virtual std::unique_ptr<WindowActionsSeam> makeWindowActions(WindowRegistrySeam& windows, AppRegistry& apps,
                                                                 std::function<void(const std::string&)> recordLaunch);
    virtual std::unique_ptr<QuickLookPanelSeam> makeQuickLookPanel();

    // The shell's own services.
    virtual std::unique_ptr<HotkeyCenterSeam> makeHotkeyCenter();
    virtual std::unique_ptr<StartKeyMonitorSeam> makeStartKeyMonitor();
    virtual std::unique_ptr<StatusItemControllerSeam> makeStatusItem();

    // Window list, switcher and window menu.
    virtual std::unique_ptr<ShowDesktopSeam> makeShowDesktop();
    virtual std::unique_ptr<TitleBarMenuWatcherSeam> makeTitleBarMenuWatcher();
    virtual std::unique_ptr<WindowAdjusterSeam> makeWindowAdjuster();
    virtual std::unique_ptr<WindowMenuKeysSeam> makeWindowMenuKeys();
    virtual std::unique_ptr<WindowSwitcherSeam> makeWindowSwitcher();
    virtual std::unique_ptr<WindowListControllerSeam> makeWindowList();

    // Start menu and search.
    virtual std::unique_ptr<StartMenuControllerSeam> makeStartMenu();
    virtual std::unique_ptr<SearchControllerSeam> makeSearch();

    // Tray, popups, Dock and menu bar.
    virtual std::unique_ptr<DockControlSeam> makeDockControl();
    virtual std::unique_ptr<MenuBarFollowerSeam> makeMenuBarFollower();
    virtual std::unique_ptr<MenuBarExtrasSeam> makeMenuBarExtras();
    virtual std::unique_ptr<StartableSeam> makeDockBadges();
    virtual std::unique_ptr<TrayStatusSeam> makeTrayStatus();
    virtual std::unique_ptr<TaskbarWeatherSeam> makeWeather();
    enum class Popup { calendar, quickSettings, weather, hiddenIcons };
    virtual std::unique_ptr<TrayPopupSeam> makePopup(Popup popup);

    // Window arrangement.
    virtual std::unique_ptr<LayoutServiceSeam> makeLayoutService();
    virtual std::unique_ptr<EdgeSnapWatcherSeam> makeEdgeSnapWatcher();
    virtual std::unique_ptr<WorkspaceEngineSeam> makeWorkspaceEngine();
    virtual std::unique_ptr<WindowRuleServiceSeam> makeWindowRuleService();
    virtual std::unique_ptr<DisplayRestoreServiceSeam> makeDisplayRestoreService();
    virtual std::unique_ptr<ProfileServiceSeam> makeProfileService();

    // Task Manager and system sampling.
    virtual std::unique_ptr<ResourceMeterSeam> makeResourceMeter();
    virtual std::unique_ptr<TaskManagerControllerSeam> makeTaskManager();

    // Settings window, onboarding, updates and What's New.
    virtual std::unique_ptr<SettingsWindowSeam> makeSettingsWindow();
    virtual std::unique_ptr<UpdateCheckerSeam> makeUpdateChecker();
    virtual std::unique_ptr<WhatsNewControllerSeam> makeWhatsNew();
    virtual std::unique_ptr<OnboardingWindowSeam> makeOnboardingWindow();

    virtual std::unique_ptr<BarFactory> makeBarFactory();

    platform::Platform platform;
    DiagnosticsCenter& diagnostics;
};

}  // namespace tamsel
