#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/BarFactory.h"
#include "app/shell/DockMenuSeam.h"
#include "app/shell/OnboardingServicesSeam.h"
#include "app/shell/SettingsWindowSeam.h"
#include "app/shell/ShellServicesSeam.h"
#include "app/shell/StartServicesSeam.h"
#include "app/shell/TaskManagerServicesSeam.h"
#include "app/shell/TrackingSeam.h"
#include "app/shell/TrayServicesSeam.h"
#include "app/shell/WindowServicesSeam.h"

namespace tamsel {

class AppRegistry;
class MemoryTrim;
class DisplayCoordinator;
class SettingsStore;

// Where the coordinator gets its services. Each `make` is asked once, when the coordinator
// creates the service in its fixed order (or on first use for the lazy ones), and the
// coordinator owns what it gets. The displays and the running applications, which other
// services are built on, stay with the factory and are lent to the coordinator.
class ServiceFactorySeam {
public:
    virtual ~ServiceFactorySeam() = default;

    // Window and app tracking.
    virtual DisplayCoordinator& displayCoordinator() = 0;
    virtual AppRegistry& appRegistry() = 0;
    virtual std::unique_ptr<AccessibilityPermissionSeam> makePermission() = 0;
    virtual std::unique_ptr<WindowRegistrySeam> makeWindowRegistry() = 0;
    virtual std::unique_ptr<WindowFitterSeam> makeWindowFitter() = 0;
    virtual std::unique_ptr<FullScreenWatcherSeam> makeFullScreenWatcher() = 0;
    // The thumbnails, checking capture through the coordinator's one screen-capture access.
    virtual std::unique_ptr<PreviewServiceSeam> makePreviewService(const ScreenCaptureAccess& access) = 0;
    virtual std::unique_ptr<JumpListServiceSeam> makeJumpListService() = 0;
    virtual std::unique_ptr<AppCatalogSeam> makeAppCatalog() = 0;
    // Launches by identifier are told to `recordLaunch`.
    virtual std::unique_ptr<WindowActionsSeam> makeWindowActions(
        std::function<void(const std::string&)> recordLaunch) = 0;
    virtual std::unique_ptr<QuickLookPanelSeam> makeQuickLookPanel() = 0;

    // The shell's own services.
    virtual std::unique_ptr<HotkeyCenterSeam> makeHotkeyCenter() = 0;
    virtual std::unique_ptr<StartKeyMonitorSeam> makeStartKeyMonitor() = 0;
    virtual std::unique_ptr<StatusItemControllerSeam> makeStatusItem() = 0;

    // Window list, switcher and window menu.
    virtual std::unique_ptr<ShowDesktopSeam> makeShowDesktop() = 0;
    virtual std::unique_ptr<TitleBarMenuWatcherSeam> makeTitleBarMenuWatcher() = 0;
    virtual std::unique_ptr<WindowAdjusterSeam> makeWindowAdjuster() = 0;
    virtual std::unique_ptr<WindowMenuKeysSeam> makeWindowMenuKeys() = 0;
    // The switcher's panel draws in the theme of the store's settings.
    virtual std::unique_ptr<WindowSwitcherSeam> makeWindowSwitcher(SettingsStore& store) = 0;
    // The window-list popup, drawn in the theme of the store's settings.
    virtual std::unique_ptr<WindowListControllerSeam> makeWindowList(SettingsStore& store) = 0;

    // Start menu and search.
    // The Start menu, drawn in the theme of the store's settings, showing the search model's
    // rows while a text is typed; each hide asks `trim` to run soon.
    virtual std::unique_ptr<StartMenuControllerSeam> makeStartMenu(SettingsStore& store, SearchModelSeam& searchModel,
                                                                   MemoryTrim& trim) = 0;
    // The taskbar's search over the one search model `makeSearchModel` made; it reads the
    // store's settings.
    virtual std::unique_ptr<SearchControllerSeam> makeSearch(SettingsStore& store, SearchModelSeam& model) = 0;
    // The search model over the catalogue `makeAppCatalog` gave; it reads and records through
    // the store.
    virtual std::unique_ptr<SearchModelSeam> makeSearchModel(SettingsStore& store) = 0;

    // Tray, popups, Dock and menu bar.
    // A fully hidden Dock stands on the edge of the store's taskbar.
    virtual std::unique_ptr<DockControlSeam> makeDockControl(SettingsStore& store) = 0;
    virtual std::unique_ptr<PowerActionsSeam> makePowerActions() = 0;
    virtual std::unique_ptr<MenuBarFollowerSeam> makeMenuBarFollower() = 0;
    // Pictures of the items are taken when the coordinator's one screen-capture access allows.
    virtual std::unique_ptr<MenuBarExtrasSeam> makeMenuBarExtras(const ScreenCaptureAccess& access) = 0;
    virtual std::unique_ptr<StartableSeam> makeDockBadges() = 0;
    virtual std::unique_ptr<DockMenuReaderSeam> makeDockMenuReader() = 0;
    // The cover pictures the Dock when the coordinator's one screen-capture access allows.
    virtual std::unique_ptr<DockMenuCoverSeam> makeDockMenuCover(const ScreenCaptureAccess& access) = 0;
    virtual std::unique_ptr<TrayStatusSeam> makeTrayStatus() = 0;
    virtual std::unique_ptr<TaskbarWeatherSeam> makeWeather(SettingsStore& store) = 0;
    enum class Popup { calendar, quickSettings, weather, hiddenIcons };
    // The popup draws in the theme of the store's settings.
    virtual std::unique_ptr<TrayPopupSeam> makePopup(Popup popup, SettingsStore& store) = 0;

    // Window arrangement.
    virtual std::unique_ptr<LayoutServiceSeam> makeLayoutService() = 0;
    virtual std::unique_ptr<EdgeSnapWatcherSeam> makeEdgeSnapWatcher() = 0;
    virtual std::unique_ptr<WorkspaceEngineSeam> makeWorkspaceEngine() = 0;
    virtual std::unique_ptr<WindowRuleServiceSeam> makeWindowRuleService() = 0;
    virtual std::unique_ptr<DisplayRestoreServiceSeam> makeDisplayRestoreService() = 0;
    // Profiles apply to the store's settings and pins.
    virtual std::unique_ptr<ProfileServiceSeam> makeProfileService(SettingsStore& store) = 0;

    // Task Manager and system sampling.
    virtual std::unique_ptr<ResourceMeterSeam> makeResourceMeter() = 0;
    // The window reads the store's look; closing it asks the trim to run soon.
    virtual std::unique_ptr<TaskManagerControllerSeam> makeTaskManager(SettingsStore& store, MemoryTrim& trim) = 0;

    // Settings window, onboarding, updates and What's New.
    virtual std::unique_ptr<SettingsWindowSeam> makeSettingsWindow() = 0;
    virtual std::unique_ptr<UpdateCheckerSeam> makeUpdateChecker() = 0;
    virtual std::unique_ptr<WhatsNewControllerSeam> makeWhatsNew() = 0;
    virtual std::unique_ptr<OnboardingWindowSeam> makeOnboardingWindow() = 0;

    // The taskbars and the clock they share.
    virtual std::unique_ptr<BarFactory> makeBarFactory() = 0;
};

}  // namespace tamsel
