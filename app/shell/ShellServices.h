/*
 * Keeps the shell's services together and lends them out as plain references, so callers do not
 * own what they use. The eager services are ready when the constructor returns, while the
 * accessors further down go through `Lazy` and may build their service when called. A hook given
 * to `whenMade` therefore has to be in place before the first use of its service. The declaration
 * order of the members is the order of construction and, reversed, that of destruction.
 */
#pragma once

#include <memory>

#include "app/shell/Lazy.h"
#include "app/shell/ServiceFactorySeam.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/MemoryTrim.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/ScreenCaptureAccess.h"
#include "platform/Platform.h"

namespace tamsel {

// Every service the coordinator owns, made from the factory in the coordinator's fixed order
// (the lazy ones on first use) and kept until the coordinator goes. The coordinator's
// collaborators are each handed the services they work with. Main thread.
class ShellServices {
public:
    // Makes the eager services; starts nothing.
    ShellServices(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ServiceFactorySeam& factory);
    // The closures given to the store and the lazy services hold `this`, so those in a copy would
    // still point at the first object. Deleting the copies also leaves the class without a move,
    // which keeps its address fixed.
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    SettingsStore& store() { return store_; }
    AccessibilityPermissionSeam& permission() { return *permission_; }
    DisplayCoordinator& displays() { return displays_; }
    AppRegistry& apps() { return apps_; }
    WindowRegistrySeam& windows() { return *windows_; }
    HotkeyCenterSeam& hotkeys() { return *hotkeys_; }
    StartKeyMonitorSeam& startKey() { return *startKey_; }
    LayoutServiceSeam& layouts() { return *layouts_; }
    WindowFitterSeam& fitter() { return *fitter_; }
    ShowDesktopSeam& showDesktop() { return *showDesktop_; }
    FullScreenWatcherSeam& fullScreen() { return *fullScreen_; }
    MenuBarFollowerSeam& menuBarFollower() { return *menuBarFollower_; }
    TitleBarMenuWatcherSeam& titleBarMenu() { return *titleBarMenu_; }
    UpdateCheckerSeam& updates() { return *updates_; }
    WindowAdjusterSeam& adjuster() { return *adjuster_; }
    WindowMenuKeysSeam& windowMenuKeys() { return *windowMenuKeys_; }
    // The one screen-recording access every capture shares.
    ScreenCaptureAccess& screenCapture() { return screenCapture_; }
    PreviewServiceSeam& previews() { return *previews_; }
    JumpListServiceSeam& jumpLists() { return *jumpLists_; }
    WhatsNewControllerSeam& whatsNew() { return *whatsNew_; }
    StatusItemControllerSeam& statusItem() { return *statusItem_; }
    WindowSwitcherSeam& switcher() { return *switcher_; }
    EdgeSnapWatcherSeam& edgeSnap() { return *edgeSnap_; }
    // Shared objects the coordinator starts.
    QuickLookPanelSeam& quickLookPanel() { return *quickLookPanel_; }
    AppCatalogSeam& catalog() { return *catalog_; }
    MenuBarExtrasSeam& menuBarExtras() { return *menuBarExtras_; }
    ResourceMeterSeam& resourceMeter() { return *resourceMeter_; }
    // Handed out as a plain `StartableSeam`, so callers can use only what that interface offers.
    StartableSeam& dockBadges() { return *dockBadges_; }
    DockMenuReaderSeam& dockMenuReader() { return *dockMenuReader_; }
    DockMenuCoverSeam& dockMenuCover() { return *dockMenuCover_; }
    TrayStatusSeam& trayStatus() { return *trayStatus_; }
    TaskbarWeatherSeam& weather() { return *weather_; }
    SettingsWindowSeam& settingsWindow() { return *settingsWindow_; }
    OnboardingWindowSeam& onboardingWindow() { return *onboardingWindow_; }
    // The same Dock control that the store's pin reader asks for the Dock's applications.
    DockControlSeam& dock() { return *dock_; }
    PowerActionsSeam& powerActions() { return *powerActions_; }
    BarFactory& barFactory() { return *barFactory_; }
    // The task manager is given this same object when it is made.
    MemoryTrim& memoryTrim() { return memoryTrim_; }

    // Made on first use. Launches they make are recorded in the store.
    WindowActionsSeam& actions() { return actions_.get(); }
    // Even a call that only wants to look at the engine builds it, so ask for it only where it is
    // really needed.
    WorkspaceEngineSeam& workspaces() { return workspaces_.get(); }
    WindowRuleServiceSeam& rules() { return rules_.get(); }
    DisplayRestoreServiceSeam& displayRestore() { return displayRestore_.get(); }
    ProfileServiceSeam& profiles() { return profiles_.get(); }
    TaskManagerControllerSeam& taskManager() { return taskManager_.get(); }
    // The one search model behind the search panels and the Start menu's search.
    SearchModelSeam& searchModel() { return searchModel_.get(); }

    // Wiring run once on a lazy service right after it was made.
    void whenMade(std::function<void(WorkspaceEngineSeam&)> hook) { workspaces_.onMade = std::move(hook); }
    // The overload is chosen by the hook's parameter type, so a lambda must name its service, as
    // in `[](WindowRuleServiceSeam& rules)`. One taking `auto&` would fit several overloads and be
    // ambiguous.
    void whenMade(std::function<void(WindowRuleServiceSeam&)> hook) { rules_.onMade = std::move(hook); }
    // There is one hook for each service: a second call replaces the first hook and does not add
    // to it.
    void whenMade(std::function<void(DisplayRestoreServiceSeam&)> hook) { displayRestore_.onMade = std::move(hook); }
    void whenMade(std::function<void(ProfileServiceSeam&)> hook) { profiles_.onMade = std::move(hook); }
    void whenMade(std::function<void(TaskManagerControllerSeam&)> hook) { taskManager_.onMade = std::move(hook); }
    void whenMade(std::function<void(SearchModelSeam&)> hook) { searchModel_.onMade = std::move(hook); }

private:
    // In the order they are made.
    SettingsStore store_;
    // Declared after `store_`, like everything below, so the store is destroyed last and still
    // exists while the others go.
    std::unique_ptr<AccessibilityPermissionSeam> permission_;
    // This and `apps_` are references the factory returned. They are not destroyed with this
    // object and must outlive it.
    DisplayCoordinator& displays_;
    AppRegistry& apps_;
    std::unique_ptr<WindowRegistrySeam> windows_;
    std::unique_ptr<HotkeyCenterSeam> hotkeys_;
    std::unique_ptr<StartKeyMonitorSeam> startKey_;
    std::unique_ptr<LayoutServiceSeam> layouts_;
    std::unique_ptr<WindowFitterSeam> fitter_;
    std::unique_ptr<ShowDesktopSeam> showDesktop_;
    std::unique_ptr<FullScreenWatcherSeam> fullScreen_;
    std::unique_ptr<MenuBarFollowerSeam> menuBarFollower_;
    std::unique_ptr<TitleBarMenuWatcherSeam> titleBarMenu_;
    std::unique_ptr<UpdateCheckerSeam> updates_;
    std::unique_ptr<WindowAdjusterSeam> adjuster_;
    std::unique_ptr<WindowMenuKeysSeam> windowMenuKeys_;
    // Stands before `previews_`, `menuBarExtras_` and `dockMenuCover_`, which are given a
    // reference to it as they are made. Moved below them, it would be handed over before it was
    // built.
    ScreenCaptureAccess screenCapture_;
    std::unique_ptr<PreviewServiceSeam> previews_;
    std::unique_ptr<JumpListServiceSeam> jumpLists_;
    std::unique_ptr<WhatsNewControllerSeam> whatsNew_;
    std::unique_ptr<StatusItemControllerSeam> statusItem_;
    // Made with a reference to the store, as `weather_` and `dock_` are.
    std::unique_ptr<WindowSwitcherSeam> switcher_;
    std::unique_ptr<EdgeSnapWatcherSeam> edgeSnap_;
    std::unique_ptr<QuickLookPanelSeam> quickLookPanel_;
    std::unique_ptr<AppCatalogSeam> catalog_;
    std::unique_ptr<MenuBarExtrasSeam> menuBarExtras_;
    std::unique_ptr<ResourceMeterSeam> resourceMeter_;
    std::unique_ptr<StartableSeam> dockBadges_;
    std::unique_ptr<DockMenuReaderSeam> dockMenuReader_;
    std::unique_ptr<DockMenuCoverSeam> dockMenuCover_;
    std::unique_ptr<TrayStatusSeam> trayStatus_;
    std::unique_ptr<TaskbarWeatherSeam> weather_;
    std::unique_ptr<SettingsWindowSeam> settingsWindow_;
    std::unique_ptr<OnboardingWindowSeam> onboardingWindow_;
    std::unique_ptr<DockControlSeam> dock_;
    std::unique_ptr<PowerActionsSeam> powerActions_;
    std::unique_ptr<BarFactory> barFactory_;
    // Declared ahead of `taskManager_`, whose closure passes it on, so it also outlives the task
    // manager.
    MemoryTrim memoryTrim_;
    // Being declared last, the lazy services are destroyed before the eager ones.
    Lazy<WindowActionsSeam> actions_;
    Lazy<WorkspaceEngineSeam> workspaces_;
    Lazy<WindowRuleServiceSeam> rules_;
    Lazy<DisplayRestoreServiceSeam> displayRestore_;
    Lazy<ProfileServiceSeam> profiles_;
    Lazy<TaskManagerControllerSeam> taskManager_;
    // Its closure hands over `store_`, as those of `profiles_` and `taskManager_` do.
    Lazy<SearchModelSeam> searchModel_;
};

}  // namespace tamsel
