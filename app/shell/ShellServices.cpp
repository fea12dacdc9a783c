/*
 * Builds the shell's services in one initializer list: the store, the screen capture access and
 * the memory trimmer are made directly from the platform, and the other eager services come from
 * the factory. Shared objects are passed on by reference, so the previews, the menu bar extras and
 * the Dock menu cover work with the same `screenCapture_`. The last seven members receive only a
 * closure, and the factory is not asked for such a service until its first use. Launches made
 * through the window actions come back to the store as `recordLaunch`.
 */
#include "app/shell/ShellServices.h"

namespace tamsel {

// Members are initialized in the order the header declares them, whatever the order of this list,
// so a service must be declared after those it takes, as `previews_` is after `screenCapture_`.
// The lazy closures keep a reference to `factory`, which must therefore outlive this object.
// `mainLoop` and `allocator` are dereferenced here and must be set.
ShellServices::ShellServices(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                             ServiceFactorySeam& factory)
    // The Dock's pinned applications are read once the Dock control is made.
    : store_(platform, diagnostics,
             [this] { return dock_ ? dock_->dockPinnedApps() : std::vector<PinnedApp>{}; }),
      permission_(factory.makePermission()),
      displays_(factory.displayCoordinator()),
      apps_(factory.appRegistry()),
      windows_(factory.makeWindowRegistry()),
      hotkeys_(factory.makeHotkeyCenter()),
      startKey_(factory.makeStartKeyMonitor()),
      layouts_(factory.makeLayoutService()),
      fitter_(factory.makeWindowFitter()),
      showDesktop_(factory.makeShowDesktop()),
      fullScreen_(factory.makeFullScreenWatcher()),
      menuBarFollower_(factory.makeMenuBarFollower()),
      titleBarMenu_(factory.makeTitleBarMenuWatcher()),
      updates_(factory.makeUpdateChecker()),
      adjuster_(factory.makeWindowAdjuster()),
      windowMenuKeys_(factory.makeWindowMenuKeys()),
      screenCapture_(platform, diagnostics),
      previews_(factory.makePreviewService(screenCapture_)),
      jumpLists_(factory.makeJumpListService()),
      whatsNew_(factory.makeWhatsNew()),
      statusItem_(factory.makeStatusItem()),
      switcher_(factory.makeWindowSwitcher(store_)),
      edgeSnap_(factory.makeEdgeSnapWatcher()),
      quickLookPanel_(factory.makeQuickLookPanel()),
      catalog_(factory.makeAppCatalog()),
      menuBarExtras_(factory.makeMenuBarExtras(screenCapture_)),
      resourceMeter_(factory.makeResourceMeter()),
      dockBadges_(factory.makeDockBadges()),
      dockMenuReader_(factory.makeDockMenuReader()),
      dockMenuCover_(factory.makeDockMenuCover(screenCapture_)),
      trayStatus_(factory.makeTrayStatus()),
      weather_(factory.makeWeather(store_)),
      settingsWindow_(factory.makeSettingsWindow()),
      onboardingWindow_(factory.makeOnboardingWindow()),
      dock_(factory.makeDockControl(store_)),
      powerActions_(factory.makePowerActions()),
      barFactory_(factory.makeBarFactory()),
      memoryTrim_(*platform.mainLoop, *platform.allocator),
      actions_([&factory, this] {
          // The store outlives the actions: it was made first.
          return factory.makeWindowActions([this](const std::string& bundleID) { store_.recordLaunch(bundleID); });
      }),
      workspaces_([&factory] { return factory.makeWorkspaceEngine(); }),
      rules_([&factory] { return factory.makeWindowRuleService(); }),
      displayRestore_([&factory] { return factory.makeDisplayRestoreService(); }),
      profiles_([&factory, this] { return factory.makeProfileService(store_); }),
      taskManager_([&factory, this] { return factory.makeTaskManager(store_, memoryTrim_); }),
      searchModel_([&factory, this] { return factory.makeSearchModel(store_); }) {}

}  // namespace tamsel
