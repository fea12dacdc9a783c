#pragma once

#include "app/shell/ServiceFactorySeam.h"
#include <memory>

#include "app/shell/factory/TrackingServices.h"
#include "app/shell/support/IconCache.h"
#include "app/tray/DockBadges.h"
#include "app/tray/TaskbarWeather.h"
#include "app/tray/TrayStatus.h"
#include "platform/Platform.h"

namespace tamsel {

// Builds every service the coordinator asks for that needs no screen: the built ones over one
// shared set of tracking services, the inert stand-ins for the rest. A service that gets built
// later replaces its stand-in here, in its one `make`. The program's factory adds the bars;
// tests replace single services with fakes.
class ServiceFactory : public ServiceFactorySeam {
public:
    ServiceFactory(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
        : platform(platform), diagnostics(diagnostics), tracking_(platform, diagnostics), icons_(*platform.icons) {}
    ~ServiceFactory() override;

    TrackingServices& tracking() { return tracking_; }
    // The one tray status, made on first use and kept while the factory lives, so it outlives
    // the coordinator's handle, the bars and the popups that read it.
    TrayStatus& trayStatus();
    // The one taskbar weather over the settings store, made on first use and kept while the
    // factory lives, for the coordinator's handle, the bars and the weather popup.
    TaskbarWeather& taskbarWeather(SettingsStore& store);
    // The one Dock badge reader, made on first use and kept while the factory lives, for the
    // coordinator's handle and the bars.
    DockBadges& dockBadges();

    DisplayCoordinator& displayCoordinator() override { return tracking_.displays(); }
    AppRegistry& appRegistry() override { return tracking_.apps(); }
    std::unique_ptr<AccessibilityPermissionSeam> makePermission() override;
    std::unique_ptr<WindowRegistrySeam> makeWindowRegistry() override;
    std::unique_ptr<WindowFitterSeam> makeWindowFitter() override;
    std::unique_ptr<FullScreenWatcherSeam> makeFullScreenWatcher() override;
    std::unique_ptr<PreviewServiceSeam> makePreviewService(const ScreenCaptureAccess& access) override;
    std::unique_ptr<JumpListServiceSeam> makeJumpListService() override;
    std::unique_ptr<AppCatalogSeam> makeAppCatalog() override;
    std::unique_ptr<WindowActionsSeam> makeWindowActions(std::function<void(const std::string&)> recordLaunch) override;
    std::unique_ptr<QuickLookPanelSeam> makeQuickLookPanel() override;

    std::unique_ptr<HotkeyCenterSeam> makeHotkeyCenter() override;
    std::unique_ptr<StartKeyMonitorSeam> makeStartKeyMonitor() override;
    std::unique_ptr<StatusItemControllerSeam> makeStatusItem() override;

    std::unique_ptr<ShowDesktopSeam> makeShowDesktop() override;
    std::unique_ptr<TitleBarMenuWatcherSeam> makeTitleBarMenuWatcher() override;
    std::unique_ptr<WindowAdjusterSeam> makeWindowAdjuster() override;
    std::unique_ptr<WindowMenuKeysSeam> makeWindowMenuKeys() override;
    std::unique_ptr<WindowSwitcherSeam> makeWindowSwitcher(SettingsStore& store) override;
    std::unique_ptr<WindowListControllerSeam> makeWindowList(SettingsStore& store) override;

    std::unique_ptr<StartMenuControllerSeam> makeStartMenu(SettingsStore& store, SearchModelSeam& searchModel,
                                                           MemoryTrim& trim) override;
    std::unique_ptr<SearchControllerSeam> makeSearch(SettingsStore& store, SearchModelSeam& model) override;
    std::unique_ptr<SearchModelSeam> makeSearchModel(SettingsStore& store) override;

    std::unique_ptr<DockControlSeam> makeDockControl(SettingsStore& store) override;
    std::unique_ptr<PowerActionsSeam> makePowerActions() override;
    std::unique_ptr<MenuBarFollowerSeam> makeMenuBarFollower() override;
    std::unique_ptr<MenuBarExtrasSeam> makeMenuBarExtras(const ScreenCaptureAccess& access) override;
    // The coordinator's handle on the one Dock badge reader.
    std::unique_ptr<StartableSeam> makeDockBadges() override;
    std::unique_ptr<DockMenuReaderSeam> makeDockMenuReader() override;
    std::unique_ptr<DockMenuCoverSeam> makeDockMenuCover(const ScreenCaptureAccess& access) override;
    // The coordinator's handle on the one tray status.
    std::unique_ptr<TrayStatusSeam> makeTrayStatus() override;
    // The coordinator's handle on the one taskbar weather.
    std::unique_ptr<TaskbarWeatherSeam> makeWeather(SettingsStore& store) override;
    std::unique_ptr<TrayPopupSeam> makePopup(Popup popup, SettingsStore& store) override;

    std::unique_ptr<LayoutServiceSeam> makeLayoutService() override;
    // Edge snapping without a preview: no panel without a screen.
    std::unique_ptr<EdgeSnapWatcherSeam> makeEdgeSnapWatcher() override;
    std::unique_ptr<WorkspaceEngineSeam> makeWorkspaceEngine() override;
    std::unique_ptr<WindowRuleServiceSeam> makeWindowRuleService() override;
    std::unique_ptr<DisplayRestoreServiceSeam> makeDisplayRestoreService() override;
    std::unique_ptr<ProfileServiceSeam> makeProfileService(SettingsStore& store) override;

    std::unique_ptr<ResourceMeterSeam> makeResourceMeter() override;
    std::unique_ptr<TaskManagerControllerSeam> makeTaskManager(SettingsStore& store, MemoryTrim& trim) override;

    std::unique_ptr<SettingsWindowSeam> makeSettingsWindow() override;
    std::unique_ptr<UpdateCheckerSeam> makeUpdateChecker() override;
    std::unique_ptr<WhatsNewControllerSeam> makeWhatsNew() override;
    std::unique_ptr<OnboardingWindowSeam> makeOnboardingWindow() override;

    // No bars without a screen.
    std::unique_ptr<BarFactory> makeBarFactory() override;

protected:
    IconCache& icons() { return icons_; }

    platform::Platform platform;
    DiagnosticsCenter& diagnostics;

private:
    TrackingServices tracking_;
    // Application icons shared by the services built here.
    IconCache icons_;
    std::unique_ptr<TrayStatus> trayStatus_;
    std::unique_ptr<DockBadges> dockBadges_;
    std::unique_ptr<TaskbarWeather> weather_, retiredWeather_;
    const SettingsStore* weatherStore_ = nullptr;
};

}  // namespace tamsel
