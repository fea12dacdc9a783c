/*
 * Constructs the services the coordinator asks for; each `make` returns a new object that the
 * caller owns. Some of these objects own what they wrap, some borrow from the one tracking set,
 * and the rest are inert classes behind the same interfaces. The tray status, the Dock badges and
 * the weather are single objects, created on first use, and the coordinator gets only a thin
 * handle on each while the bars reach the same object through the accessors. Handles and several
 * adapters hold plain references into the factory, so they have to be destroyed before it.
 */
#include "app/shell/factory/ServiceFactory.h"

#include "app/arrangement/DisplayRestoreService.h"
#include "app/arrangement/EdgeSnapWatcher.h"
#include "app/arrangement/LayoutService.h"
#include "app/arrangement/ProfileService.h"
#include "app/arrangement/WindowRuleService.h"
#include "app/arrangement/WorkspaceEngine.h"
#include "app/shell/HotkeyCenter.h"
#include "app/shell/StartKeyMonitor.h"
#include "app/shell/factory/TrackingAdapters.h"
#include "app/shell/SettingsStore.h"
#include "app/start/SearchModel.h"
#include "app/tray/DockBadges.h"
#include "app/tray/DockControl.h"
#include "app/tray/DockMenuCover.h"
#include "app/tray/DockMenuReader.h"
#include "app/tray/PowerActions.h"
#include "app/tray/TrayStatus.h"
#include "app/windows/ShowDesktop.h"
#include "app/shell/StatusItemController.h"
#include "app/windows/TitleBarMenuWatcher.h"
#include "app/windows/WindowAdjuster.h"
#include "app/windows/WindowMenuKeys.h"

namespace tamsel {

using std::make_unique;

namespace {

// The coordinator's side of the shared tray status: it starts it and cycles the input source.
class TrayStatusHandle final : public TrayStatusSeam {
public:
    // Borrows the status without starting it; destroying the handle leaves the status with the
    // factory.
    explicit TrayStatusHandle(TrayStatus& status) : status_(status) {}
    void start() override { status_.start(); }
    // Acts on the shared object, so the bars and popups that read it are affected too, not just
    // the holder of this handle.
    void stop() override { status_.stop(); }
    void cycleInputSource() override { status_.cycleInputSource(); }

private:
    TrayStatus& status_;
};

// The coordinator's side of the shared Dock badges: it starts and stops their timer.
class DockBadgesHandle final : public StartableSeam {
public:
    // Destroying this handle stops nothing, unlike the weather handle, so ending the timer is left
    // to an explicit `stop`.
    explicit DockBadgesHandle(DockBadges& badges) : badges_(badges) {}
    void start() override { badges_.start(); }
    void stop() override { badges_.stop(); }

private:
    DockBadges& badges_;
};

// The coordinator's side of the shared weather; the timer ends with it.
class TaskbarWeatherHandle final : public TaskbarWeatherSeam {
public:
    explicit TaskbarWeatherHandle(TaskbarWeather& weather) : weather_(weather) {}
    // Stops the weather even when the owner never called `stop`. After an explicit `stop` it is
    // called a second time. The reference must still be valid here, which is why the factory keeps
    // a replaced weather for a while.
    ~TaskbarWeatherHandle() override { weather_.stop(); }
    // A copy would stop the shared weather when it was destroyed, while the first handle was still
    // in use.
    TaskbarWeatherHandle(const TaskbarWeatherHandle&) = delete;
    TaskbarWeatherHandle& operator=(const TaskbarWeatherHandle&) = delete;

    void start() override { weather_.start(); }
    void fetch() override { weather_.fetch(); }
    void stop() override { weather_.stop(); }
    TaskbarWeatherStatus status() const override { return weather_.status(); }
    // The caller owns the returned connection; the handle keeps no list of observers.
    Signal<>::ScopedConnection observeStatus(std::function<void()> observer) override {
        return weather_.observeStatus(std::move(observer));
    }
    void findPlace(const std::string& text, std::function<void(std::optional<WeatherPlace>)> completion) override {
        weather_.findPlace(text, std::move(completion));
    }

private:
    TaskbarWeather& weather_;
};

}  // namespace

// Members go in reverse order of declaration: the retired and current weather first, then the
// badges, the tray status and the icons, and the tracking services last. A weather handle that
// outlived this would call `stop` on a destroyed object.
ServiceFactory::~ServiceFactory() = default;

// Returns the same weather for as long as the same store is passed in. Passing a different store
// replaces it, so a reference from an earlier call is good only until the second change of store.
TaskbarWeather& ServiceFactory::taskbarWeather(SettingsStore& store) {
    // With stores A, B and C in turn: A makes the first weather; A again returns it; B retires it
    // and makes a second; C retires the second, and that assignment destroys the first. The handle
    // made over A's weather must therefore be gone before C comes.
    if (!weather_ || weatherStore_ != &store) {
        // A new coordinator brings its own store, and the weather reads the one it was made
        // with. The previous coordinator's handle still stops the old weather as it goes, so
        // that one is kept until the next coordinator comes.
        retiredWeather_ = std::move(weather_);
        weather_ = make_unique<TaskbarWeather>(platform, store, diagnostics);
        // Kept only to compare addresses; the store is never read through this pointer.
        weatherStore_ = &store;
    }
    return *weather_;
}

// Creation is put off until the coordinator's handle or a bar asks, whichever comes first; later
// callers get the same object.
DockBadges& ServiceFactory::dockBadges() {
    if (!dockBadges_) dockBadges_ = make_unique<DockBadges>(platform);
    return *dockBadges_;
}

TrayStatus& ServiceFactory::trayStatus() {
    if (!trayStatus_) trayStatus_ = make_unique<TrayStatus>(platform);
    return *trayStatus_;
}

// The adapter's constructor puts its own callback in the shared permission's `onChange`. A second
// adapter made while the first lives would take that callback away from it.
std::unique_ptr<AccessibilityPermissionSeam> ServiceFactory::makePermission() {
    return make_unique<PermissionAdapter>(tracking_.permission());
}
// As with the permission, the newest adapter takes over the registry's callbacks, here including
// the questions about hidden and frontmost applications.
std::unique_ptr<WindowRegistrySeam> ServiceFactory::makeWindowRegistry() {
    return make_unique<WindowRegistryAdapter>(tracking_.windows());
}
// This adapter owns its fitter, so two calls give two independent fitters with separate enabled
// flags.
std::unique_ptr<WindowFitterSeam> ServiceFactory::makeWindowFitter() {
    return make_unique<WindowFitterAdapter>(platform, diagnostics);
}
std::unique_ptr<FullScreenWatcherSeam> ServiceFactory::makeFullScreenWatcher() {
    return make_unique<FullScreenWatcherAdapter>(platform, diagnostics);
}
std::unique_ptr<PreviewServiceSeam> ServiceFactory::makePreviewService(const ScreenCaptureAccess& access) {
    return make_unique<PreviewServiceAdapter>(platform, diagnostics, access);
}
std::unique_ptr<JumpListServiceSeam> ServiceFactory::makeJumpListService() {
    return make_unique<JumpListServiceAdapter>(platform, diagnostics);
}
std::unique_ptr<AppCatalogSeam> ServiceFactory::makeAppCatalog() { return make_unique<AppCatalogAdapter>(tracking_.catalog()); }
// The shared actions hold one launch recorder, so the function given in the latest call replaces
// the one before.
std::unique_ptr<WindowActionsSeam> ServiceFactory::makeWindowActions(std::function<void(const std::string&)> recordLaunch) {
    return make_unique<WindowActionsAdapter>(tracking_.actions(), std::move(recordLaunch));
}
std::unique_ptr<QuickLookPanelSeam> ServiceFactory::makeQuickLookPanel() {
    return make_unique<QuickLookPanelAdapter>(platform);
}

// From here on many classes implement the coordinator's interface themselves, so they are returned
// without an adapter.
std::unique_ptr<HotkeyCenterSeam> ServiceFactory::makeHotkeyCenter() { return make_unique<HotkeyCenter>(platform, diagnostics); }
std::unique_ptr<StartKeyMonitorSeam> ServiceFactory::makeStartKeyMonitor() {
    return make_unique<StartKeyMonitor>(platform);
}
std::unique_ptr<StatusItemControllerSeam> ServiceFactory::makeStatusItem() {
    return make_unique<StatusItemController>(platform);
}

std::unique_ptr<ShowDesktopSeam> ServiceFactory::makeShowDesktop() { return make_unique<ShowDesktop>(platform); }
std::unique_ptr<TitleBarMenuWatcherSeam> ServiceFactory::makeTitleBarMenuWatcher() {
    return make_unique<TitleBarMenuWatcher>(platform, diagnostics);
}
std::unique_ptr<WindowAdjusterSeam> ServiceFactory::makeWindowAdjuster() {
    return make_unique<WindowAdjuster>(platform, diagnostics);
}
std::unique_ptr<WindowMenuKeysSeam> ServiceFactory::makeWindowMenuKeys() { return make_unique<WindowMenuKeys>(platform); }
// The store goes unused: the inert switcher keeps its flags and gives its notice when started
// while enabled.
std::unique_ptr<WindowSwitcherSeam> ServiceFactory::makeWindowSwitcher(SettingsStore&) {
    return make_unique<InertWindowSwitcher>(diagnostics);
}
// The inert list lets the coordinator fill its model and set its callbacks, but reports no visible
// item, so code that asks for one has to handle none.
std::unique_ptr<WindowListControllerSeam> ServiceFactory::makeWindowList(SettingsStore&) {
    return make_unique<InertWindowListController>(diagnostics);
}

std::unique_ptr<StartMenuControllerSeam> ServiceFactory::makeStartMenu(SettingsStore&, SearchModelSeam&, MemoryTrim&) {
    return make_unique<InertStartMenuController>(diagnostics);
}
std::unique_ptr<SearchControllerSeam> ServiceFactory::makeSearch(SettingsStore&, SearchModelSeam&) { return make_unique<InertSearchController>(diagnostics); }
// Searches over the same application catalog that the catalog adapter refreshes, and shares the
// factory's icon cache.
std::unique_ptr<SearchModelSeam> ServiceFactory::makeSearchModel(SettingsStore& store) {
    return make_unique<SearchModel>(platform, store, tracking_.catalog(), icons_);
}

std::unique_ptr<DockControlSeam> ServiceFactory::makeDockControl(SettingsStore& store) {
    // The edge is looked up at each call of the function, so a changed setting is seen without
    // making the control again. The store is captured by reference and has to outlive the control.
    return make_unique<DockControl>(platform, diagnostics, [&store] { return store.settings().edge; });
}
std::unique_ptr<PowerActionsSeam> ServiceFactory::makePowerActions() {
    return make_unique<SystemPowerActions>(platform, diagnostics);
}
std::unique_ptr<MenuBarFollowerSeam> ServiceFactory::makeMenuBarFollower() {
    return make_unique<InertMenuBarFollower>(diagnostics);
}
std::unique_ptr<MenuBarExtrasSeam> ServiceFactory::makeMenuBarExtras(const ScreenCaptureAccess&) {
    return make_unique<InertMenuBarExtras>(diagnostics);
}
// Making the handle also creates the badges if no bar has asked for them yet. Several handles
// would share one reader, and stopping through one would stop it for the others.
std::unique_ptr<StartableSeam> ServiceFactory::makeDockBadges() { return make_unique<DockBadgesHandle>(dockBadges()); }
std::unique_ptr<DockMenuReaderSeam> ServiceFactory::makeDockMenuReader() {
    return make_unique<DockMenuReader>(platform, diagnostics);
}
std::unique_ptr<DockMenuCoverSeam> ServiceFactory::makeDockMenuCover(const ScreenCaptureAccess& access) {
    // No screen here: the holds count and nothing shows.
    return make_unique<DockMenuCover>(platform, access, nullptr);
}
std::unique_ptr<TrayStatusSeam> ServiceFactory::makeTrayStatus() { return make_unique<TrayStatusHandle>(trayStatus()); }
// The store decides which weather the handle is bound to, and the handle stays bound to it after a
// later call with another store.
std::unique_ptr<TaskbarWeatherSeam> ServiceFactory::makeWeather(SettingsStore& store) {
    return make_unique<TaskbarWeatherHandle>(taskbarWeather(store));
}
// The same inert popup serves each `Popup` value, so neither argument is looked at.
std::unique_ptr<TrayPopupSeam> ServiceFactory::makePopup(Popup, SettingsStore&) { return make_unique<InertTrayPopup>(); }

std::unique_ptr<LayoutServiceSeam> ServiceFactory::makeLayoutService() {
    return make_unique<LayoutService>(platform, diagnostics);
}
std::unique_ptr<EdgeSnapWatcherSeam> ServiceFactory::makeEdgeSnapWatcher() {
    return make_unique<EdgeSnapWatcher>(platform, EdgeSnapWatcher::PreviewMaker{});
}
// The engine, the window rules and the display restore are given the same windows, applications,
// actions and displays, so they work from one picture of the desktop. The factory goes on owning
// those four.
std::unique_ptr<WorkspaceEngineSeam> ServiceFactory::makeWorkspaceEngine() {
    return make_unique<WorkspaceEngine>(platform, diagnostics, tracking_.windows(), tracking_.apps(),
                                        tracking_.actions(), tracking_.displays());
}
std::unique_ptr<WindowRuleServiceSeam> ServiceFactory::makeWindowRuleService() {
    return make_unique<WindowRuleService>(platform, diagnostics, tracking_.windows(), tracking_.apps(),
                                          tracking_.actions(), tracking_.displays());
}
std::unique_ptr<DisplayRestoreServiceSeam> ServiceFactory::makeDisplayRestoreService() {
    return make_unique<DisplayRestoreService>(platform, diagnostics, tracking_.windows(), tracking_.apps(),
                                              tracking_.actions(), tracking_.displays());
}
// Profiles take the settings store plus the applications and displays, but not the window registry
// or the window actions.
std::unique_ptr<ProfileServiceSeam> ServiceFactory::makeProfileService(SettingsStore& store) {
    return make_unique<ProfileService>(platform, diagnostics, store, tracking_.apps(), tracking_.displays());
}

std::unique_ptr<ResourceMeterSeam> ServiceFactory::makeResourceMeter() {
    return make_unique<InertResourceMeter>(diagnostics);
}
std::unique_ptr<TaskManagerControllerSeam> ServiceFactory::makeTaskManager(SettingsStore&, MemoryTrim&) {
    return make_unique<InertTaskManagerController>(diagnostics);
}

std::unique_ptr<SettingsWindowSeam> ServiceFactory::makeSettingsWindow() {
    return make_unique<InertSettingsWindow>(diagnostics);
}
std::unique_ptr<UpdateCheckerSeam> ServiceFactory::makeUpdateChecker() {
    return make_unique<InertUpdateChecker>(diagnostics);
}
std::unique_ptr<WhatsNewControllerSeam> ServiceFactory::makeWhatsNew() {
    return make_unique<InertWhatsNewController>(diagnostics);
}
std::unique_ptr<OnboardingWindowSeam> ServiceFactory::makeOnboardingWindow() {
    return make_unique<InertOnboardingWindow>(diagnostics);
}

// The program's factory overrides this to supply bars; the one here needs only the diagnostics.
std::unique_ptr<BarFactory> ServiceFactory::makeBarFactory() { return make_unique<InertBarFactory>(diagnostics); }

}  // namespace tamsel
