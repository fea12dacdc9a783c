/*
 * Connects the shell's services and collaborators and runs them from launch to quit. The
 * constructor joins the collaborators to each other and registers hooks for services that are made
 * on demand; start then wires the remaining callbacks, starts the services and applies the
 * settings, and stop ends what is running and flushes the settings. Events flow from a service's
 * callback through the coordinator to one or more collaborators, which reach back through the
 * services, the popups and the bars. The callbacks given to services share the alive_ token, so
 * that they fall silent or give a fallback once the coordinator is gone.
 */
#include "app/shell/AppCoordinator.h"

#include "app/shell/DiagnosticsStatus.h"
#include "app/shell/StartMenuHooks.h"
#include "app/shell/TaskManagerHooks.h"
#include "app/shell/Weakly.h"
#include "app/tracking/LaunchHelpers.h"

namespace tamsel {

// Members are made in the order the class declares them, and many take references to earlier ones:
// buttons_, for one, needs bars_, quickLook_ and popups_. Keep a new collaborator below what it
// uses. The lambdas passed here look up their target only when called, so they may name members
// made later. alive_ is declared last and therefore destroyed first, which expires the weak
// closures before any collaborator goes.
AppCoordinator::AppCoordinator(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                               ServiceFactorySeam& factory)
    : platform_(platform),
      diagnostics_(diagnostics),
      services_(platform, diagnostics, factory),
      shellWindows_(platform, services_.settingsWindow(), services_.onboardingWindow()),
      popups_(factory, services_.store(), services_.memoryTrim(),
              [this]() -> SearchModelSeam& { return services_.searchModel(); }),
      quickLook_(*platform.mainLoop, services_.quickLookPanel()),
      bars_(*platform.mainLoop, services_.store(), services_.displays(), services_.barFactory(), services_.fullScreen(),
            *this),
      fitting_(services_.fitter(), services_.windows()),
      buttons_(platform,
               {services_.store(), services_.permission(), services_.windows(), services_.apps(), services_.displays()},
               bars_, quickLook_, popups_),
      switcherItems_(platform, services_.store(), services_.windows(), services_.apps()),
      launch_(platform, diagnostics,
              {services_.store(), services_.permission(), services_.dock(), services_.updates(), services_.whatsNew()},
              shellWindows_),
      applier_(platform, diagnostics, services_, launch_, bars_, buttons_, fitting_, quickLook_, popups_),
      clicks_(platform, services_, popups_, bars_, quickLook_, shellWindows_),
      hiddenIcons_(platform, services_, popups_),
      drops_(platform, diagnostics, services_, popups_, buttons_),
      events_(platform, services_, popups_, fitting_, switcherItems_),
      dockMenus_(platform, diagnostics, services_),
      hover_(platform, diagnostics, services_, popups_, [this] { return safeMode(); }),
      front_(platform, services_, bars_),
      windowMenu_(platform, services_, bars_, front_, [this] { return applier_.menuAppearance(); }),
      hotkeys_(platform, services_, popups_, bars_, front_),
      quit_(platform, diagnostics, services_),
      arrangement_(platform, services_, front_, shellWindows_),
      menus_(platform, services_, popups_, windowMenu_, dockMenus_,
             {.arrangementMenuItems = [this](std::vector<platform::MenuItem>& menu,
                                             const DisplayArea& area) { arrangementMenuItems(menu, area); },
              .powerMenu = [this](std::vector<platform::MenuItem>& submenu) { powerMenu(submenu); },
              .toggleShowDesktop = [this] { toggleShowDesktop(); },
              .openTaskManager = [this] { openTaskManager(); },
              .quitWithRestorePrompt = [this] { quitWithRestorePrompt(); },
              .openSettings = [this](SettingsTab tab) { openSettings(tab); },
              .quitApp = [this](int32_t pid, const std::string& name) { quitApp(pid, name); },
              .confirmForceQuit = [this](int32_t pid, const std::string& name) { confirmForceQuit(pid, name); },
              .prepareJumpList = [this](const TaskbarItem& item) { hover_.prepareJumpList(item); },
              .snap = [this](const std::string& id, SnapTarget target) { front_.snap(id, target); }}),
      statusMenu_(platform, services_, popups_,
                  {[this](std::vector<platform::MenuItem>& menu, const DisplayArea& display) {
                       arrangement_.arrangementMenuItems(menu, display);
                   },
                   [this] { toggleShowDesktop(); }, [this] { openTaskManager(); },
                   [this](SettingsTab tab) { shellWindows_.openSettings(tab); },
                   [this] { quit_.quitWithRestorePrompt(); }}) {
    // Handed over in the body, when every member of the coordinator exists.
    shellWindows_.setCoordinator(*this);
    // Collaborators tell each other through the coordinator; they are members, so plain
    // references do.
    bars_.refreshButtons = [this] { buttons_.refreshButtons(); };
    hover_.scheduleDockMenuPrefetch = [this](const TaskbarItem& item) { dockMenus_.scheduleDockMenuPrefetch(item); };
    // The hover previews know nothing of the prefetch object; both its scheduling and its dropping
    // reach it through these two hooks.
    hover_.dropDockMenuPrefetch = [this] { dockMenus_.renewToken(); };
    bars_.refitWindows = [this] { fitting_.refitAll(); };
    bars_.closePopupsForFullScreen = [this] { popups_.closeForFullScreen(); };
    quickLook_.onChange = [this] { buttons_.refreshButtons(); };
    applier_.updateStatusItemText = [this] { updateStatusItemText(); };
    // The second argument is what the caller gets once the coordinator is gone, here an empty
    // menu.
    services_.statusItem().buildMenu =
        weaklyOr(alive_, platform::Menu{}, [this] { return statusMenu_.buildStatusMenu(); });
    // Lifts the suspension that start puts on the bars after a crash loop, then builds them.
    launch_.onShowTaskbar = [this] {
        bars_.setSuspended(false);
        bars_.rebuildBars();
    };

    // Lazy services are wired when they are made.
    popups_.whenMade([this](WindowListControllerSeam& windowList) {
        // This runs when the window list is made, so the hover previews and the list's own hooks
        // are in place before its first use.
        hover_.wire(windowList);
        windowList.model().windowMenu = weaklyOr(alive_, std::optional<platform::Menu>(),
                                                 [this](const std::string& id) { return windowMenu_.windowMenu(id); });
        windowList.liveBars = weaklyOr(alive_, std::vector<TaskbarBarSeam*>{}, [this] { return bars_.barControllers(); });
    });
    popups_.whenMade([this](StartMenuControllerSeam& startMenu) {
        StartMenuModelSeam& model = startMenu.model();
        // The menu is fetched from popups_ inside each handler instead of being captured, so the
        // closures hold no reference to the startMenu parameter.
        model.onLaunch = weakly(alive_, [this](const AppEntry& entry) {
            StartMenuHooks::launch(popups_.startMenu(), services_.actions(), entry);
        });
        model.onClose = weakly(alive_, [this] { popups_.startMenu().hide(); });
        model.onOpenSettings = weakly(alive_, [this] {
            // The menu is hidden before the settings window opens, so that it does not stay up
            // beside it.
            popups_.startMenu().hide();
            shellWindows_.openSettings(SettingsTab::general);
        });
        model.onPinToTaskbar =
            weakly(alive_, [this](const AppEntry& entry) { StartMenuHooks::pinToTaskbar(services_.store(), entry); });
        model.onRevealInFinder = weakly(alive_, [this](const AppEntry& entry) {
            StartMenuHooks::revealInFinder(popups_.startMenu(), *platform_.workspace, entry);
        });
    });
    // The fallback depends on the argument, so no constant can stand in for it and the token is
    // checked by hand: with the coordinator gone, a display's work area is its plain visible
    // frame. The same closure is copied into the workspace, window rule and display restore
    // services, which therefore agree on the area.
    auto workArea = [this, token = std::weak_ptr<int>(alive_)](const DisplayArea& area) {
        return token.expired() ? area.visibleFrame : bars_.workArea(area);
    };
    services_.whenMade([workArea](WorkspaceEngineSeam& workspaces) { workspaces.workArea = workArea; });
    services_.whenMade([this, workArea](WindowRuleServiceSeam& rules) {
        rules.workArea = workArea;
        // Asked on each call and not stored, so a permission granted or withdrawn later counts at
        // once. Window rules need both the permission and a launch outside safe mode.
        rules.isActive = weaklyOr(alive_, false, [this] { return services_.permission().isTrusted() && !safeMode(); });
    });
    services_.whenMade([this, workArea](DisplayRestoreServiceSeam& memory) {
        memory.workArea = workArea;
        // Restoring needs the user's setting as well as the two conditions the window rules have;
        // any one of the three turns it off.
        memory.isActive = weaklyOr(alive_, false, [this] {
            return services_.store().settings().restoreWindowsOnReconnect && !safeMode() &&
                   services_.permission().isTrusted();
        });
    });
    services_.whenMade([this](ProfileServiceSeam& profiles) {
        // Profiles depend on safe mode alone and stay active without the accessibility permission.
        profiles.isActive = weaklyOr(alive_, false, [this] { return !safeMode(); });
        profiles.restoreWorkspace =
            weakly(alive_, [this](const Uuid& id) { arrangement_.restoreProfileWorkspace(id); });
    });
    services_.whenMade([this](TaskManagerControllerSeam& taskManager) {
        taskManager.isUnresponsive = weaklyOr(alive_, false, [this](int32_t pid) {
            return TaskManagerHooks::isProcessUnresponsive(services_.windows(), pid);
        });
        taskManager.onSwitchTo = weakly(alive_, [this](int32_t pid) {
            TaskManagerHooks::switchToProcess(services_.windows(), services_.actions(), pid);
        });
    });
    services_.whenMade([this](SearchModelSeam& search) {
        search.onLaunchApp = weakly(alive_, [this](const std::string& target, const std::optional<std::string>& path) {
            // Search closes first, before the launch or the settings window takes over.
            popups_.closeSearch();
            services_.actions().launchApp(target, path, false);
        });
        search.onClose = weakly(alive_, [this] { popups_.closeSearch(); });
        search.onOpenSettings = weakly(alive_, [this] {
            popups_.closeSearch();
            shellWindows_.openSettings(SettingsTab::startMenu);
        });
    });
}

AppCoordinator::~AppCoordinator() {
    // Covers a coordinator destroyed without stop. After stop the token is empty, so the observer
    // is not removed twice.
    if (spaceObserver_) platform_.workspaceNotifications->removeObserver(*spaceObserver_);
}

// Runs once from start, before the services are started, so that their first reports already find
// a receiver. Each callback only forwards; where one event has several receivers, they are called
// in the order written.
void AppCoordinator::wireServices() {
    ShellServices& s = services_;
    // The applier handles the change before the Dock menus hear of it.
    s.store().onChange = weakly(alive_, [this](const SettingsStore::Change& change) {
        applier_.settingsDidChange(change);
        dockMenus_.settingsChanged();
    });
    s.permission().onChange = weakly(alive_, [this](bool trusted) { accessibilityTrustChanged(trusted); });
    s.displays().onWillChange = weakly(alive_, [this] { events_.displaysWillChange(); });
    s.displays().onChange = weakly(alive_, [this] {
        // The bars are rebuilt before the tracking events handle the new displays, so whatever
        // those ask of the bars reflects the new arrangement.
        bars_.rebuildBars();
        events_.displaysDidChange();
    });
    s.apps().onChange = weakly(alive_, [this] {
        events_.runningAppsChanged();
        buttons_.scheduleRebuild();
    });
    s.apps().onActivate = weakly(alive_, [this](const AppRegistry::Handle& app) { events_.appDidActivate(app); });
    WindowRegistrySeam& windows = s.windows();
    windows.isAppHidden = weaklyOr(alive_, false, [this](int32_t pid) { return events_.isAppHidden(pid); });
    windows.frontmostPID =
        weaklyOr(alive_, std::optional<int32_t>(), [this] { return events_.frontmostPID(); });
    // One change of the window list feeds four receivers: the buttons, the tracking events, the
    // capture of the focused window and the front-window operations. The button rebuild is
    // scheduled, not done in place.
    windows.onChange = weakly(alive_, [this] {
        buttons_.scheduleRebuild();
        events_.windowListDidChange();
        hover_.precaptureFocusedWindow();
        front_.windowListChanged();
    });
    windows.onWindowGeometryEvent =
        weakly(alive_, [this](int32_t pid, const platform::AXUIElement& element) { fitting_.scheduleFit(pid, element); });
    s.fitter().zones = weaklyOr(alive_, std::vector<TaskbarZone>{}, [this] { return bars_.taskbarZones(); });
    FullScreenWatcherSeam& fullScreen = s.fullScreen();
    fullScreen.displays = weaklyOr(alive_, std::vector<DisplayArea>{}, [this] { return services_.displays().areas(); });
    fullScreen.alwaysHideFor = weaklyOr(alive_, std::set<std::string>{}, [this] {
        // The setting is a list; the set drops duplicates and is a copy, so it stays valid when
        // the setting changes.
        const auto& ids = services_.store().settings().hideTaskbarForApps;
        return std::set<std::string>(ids.begin(), ids.end());
    });
    // The watcher evaluates several times per change: the set is made again only once the
    // setting changed.
    fullScreen.alwaysHideForRevision =
        weaklyOr(alive_, std::optional<uint64_t>{},
                 [this, seen = std::make_shared<std::pair<std::vector<std::string>, uint64_t>>()] {
                     // The counter starts at 0 with an empty list remembered. An empty setting
                     // thus stays at 0, the first list with entries gives 1, asking again still
                     // gives 1, and an edit gives 2. Lists are compared in order, so a mere
                     // reordering also raises the number. The state sits behind a shared pointer
                     // so that copies of the closure count together.
                     const auto& ids = services_.store().settings().hideTaskbarForApps;
                     if (ids != seen->first) {
                         seen->first = ids;
                         ++seen->second;
                     }
                     return std::optional<uint64_t>(seen->second);
                 });
    fullScreen.onChange = weakly(alive_, [this] { bars_.applyFullScreenState(); });
    TitleBarMenuWatcherSeam& titleBarMenu = s.titleBarMenu();
    titleBarMenu.excludedApps = weaklyOr(alive_, std::set<std::string>{}, [this] {
        const auto& ids = services_.store().settings().windowMenuExcludedApps;
        return std::set<std::string>(ids.begin(), ids.end());
    });
    // Reports busy while the adjuster is at work on a window, the same adjuster whose end is
    // passed to the tracking events below.
    titleBarMenu.isBusy = weaklyOr(alive_, false, [this] { return services_.adjuster().isAdjusting(); });
    titleBarMenu.onMenu = weakly(alive_, [this](const platform::AXUIElement& window, int32_t pid, Point point) {
        windowMenu_.showTitleBarWindowMenu(window, pid, point);
    });
    s.adjuster().onEnd = weakly(alive_, [this](const platform::AXUIElement& element) { events_.windowAdjusted(element); });
    s.hotkeys().onPress = weakly(alive_, [this](HotkeyAction action) { hotkeys_.performHotkey(action); });
    // A tap of the start key takes the same path as the start menu's shortcut, so both behave
    // alike.
    s.startKey().onTap = weakly(alive_, [this] { hotkeys_.performHotkey(HotkeyAction::startMenu); });
    // Made now, so that their hooks are in place before anything starts.
    s.workspaces();
    s.rules();
    s.displayRestore();
    s.profiles();
}

void AppCoordinator::wireInterface() {
    // Called for their effect, not their result: making the window list and the start menu runs
    // the hooks that the constructor registered with whenMade.
    popups_.windowList();
    popups_.startMenu();
    EdgeSnapWatcherSeam& edgeSnap = services_.edgeSnap();
    edgeSnap.allowsQuarters = [] { return true; };
    edgeSnap.frontWindow = weaklyOr(alive_, std::optional<SnapWindow>(), [this] { return front_.snapFrontWindow(); });
    edgeSnap.displays = weaklyOr(alive_, std::vector<DisplayInfo>{}, [this] { return services_.displays().displays; });
    // Same rule as the constructor's workArea, so a snapped window is measured against the same
    // area as one placed by a rule or a workspace.
    edgeSnap.workArea = [this, token = std::weak_ptr<int>(alive_)](const DisplayArea& area) {
        return token.expired() ? area.visibleFrame : bars_.workArea(area);
    };
    edgeSnap.onSnap = weakly(alive_, [this](const platform::AXUIElement& element, const std::optional<std::string>& id,
                                            const Rect& frame, const std::optional<Rect>& startFrame) {
        front_.snapCommitted(element, id, frame, startFrame);
    });
    WindowSwitcherSeam& switcher = services_.switcher();
    switcher.buildItems = weaklyOr(alive_, std::vector<SwitcherItem>{}, [this] { return switcherItems_.switcherItems(); });
    switcher.wantsThumbnails = weaklyOr(alive_, false, [this] { return hover_.thumbnailsWanted(); });
    switcher.loadThumbnails = [this, token = std::weak_ptr<int>(alive_)](
                                  const std::vector<std::string>& ids, std::function<void(PreviewService::Images)> done) {
        // The switcher still gets its answer, an empty one, when the coordinator is gone.
        if (token.expired()) return done({});
        std::vector<WindowRecord> records;
        // Windows that closed since the items were built are skipped: of three ids with one gone,
        // two records are asked for. The result can therefore hold fewer images than ids.
        for (const std::string& id : ids)
            if (const auto window = services_.windows().window(id)) records.push_back(window->record);
        services_.previews().thumbnails(records, std::move(done));
    };
    switcher.onCommit = weakly(alive_, [this](const std::string& id) {
        // The chosen window moves in the recent-use order at once, without waiting for the
        // activation to be reported back.
        switcherItems_.mru().touch(id);
        services_.actions().activate(id);
    });
    services_.menuBarFollower().bars =
        weaklyOr(alive_, std::vector<TaskbarBarSeam*>{}, [this] { return bars_.barControllers(); });
    services_.resourceMeter().onUpdate = weakly(alive_, [this] { updateStatusItemText(); });
}

void AppCoordinator::start() {
    // stop leaves the flag set, so a coordinator starts once in its life and a second call does
    // nothing.
    if (started_) return;
    started_ = true;
    services_.memoryTrim().startMemoryTrim();
    launch_.begin();
    // crashLoop is read only after begin. After a crash loop the bars are suspended before the
    // first rebuild below, and stay so until the launch sequence calls onShowTaskbar.
    bars_.setSuspended(launch_.crashLoop());

    // Both wirings come before the starts below, because a service may report as soon as it runs.
    wireServices();
    wireInterface();

    services_.permission().startPolling();
    services_.displays().start();
    services_.displayRestore().start();
    services_.apps().start();
    // The window registry is started with the order of the running apps, so the app registry has
    // to be started first. Without the permission it is not started here.
    if (services_.permission().isTrusted()) services_.windows().start(services_.apps().order());
    services_.profiles().start();
    services_.barFactory().startClock();
    services_.trayStatus().start();
    services_.weather().start();

    // Popup hooks.
    popups_.weather().onSettings = weakly(alive_, [this] { shellWindows_.openSettings(SettingsTab::taskbar); });
    popups_.quickSettings().onAudio = weakly(alive_, [this] { openSoundSettings(platform_); });
    hiddenIcons_.install();

    services_.catalog().refresh(false);
    bars_.rebuildBars();
    services_.fullScreen().start();
    // The token is kept because stop and the destructor need it to take the observer away again.
    spaceObserver_ = platform_.workspaceNotifications->addObserver(
        platform::NotificationName::activeSpaceDidChange,
        weakly(alive_, [this](const platform::Notification&) { bars_.activeSpaceDidChange(); }));
    services_.dockBadges().start();
    // Settings are applied once the services run and the bars have been rebuilt; finish closes the
    // launch that begin opened, so it stays last and an interrupted start never reaches it.
    applier_.applySettings();
    launch_.finish();
}

// Ends the launch record first, then saves the jump lists and stops the watchers, timers and
// services. The callbacks stay connected, since they hang on alive_ and not on this call.
void AppCoordinator::stop() {
    launch_.end();
    services_.jumpLists().save();
    services_.fullScreen().stop();
    services_.windows().stop();
    services_.hotkeys().unregisterAll();

    // What the coordinator started on the run loop ends here too.
    bars_.stop();
    buttons_.cancel();
    clicks_.stop();
    hiddenIcons_.stop();
    hover_.stop();
    if (spaceObserver_) {
        platform_.workspaceNotifications->removeObserver(*spaceObserver_);
        // Emptied so that a second stop or the destructor finds nothing to remove.
        spaceObserver_.reset();
    }
    services_.permission().stopPolling();
    services_.profiles().stop();
    quickLook_.setQuickLookTimer(false);
    services_.resourceMeter().setActive(false);
    services_.trayStatus().stop();
    services_.weather().stop();
    services_.dockBadges().stop();
    // The menu bar extras are not started in start, so they may not be running at this point.
    if (services_.menuBarExtras().isRunning()) services_.menuBarExtras().stop();
    services_.memoryTrim().stopMemoryTrim();
    // Last, so that settings changed by the steps above are written too.
    services_.store().flushPendingWrites();
}

// Handles both directions. The tracking events hear of the change first, a relaunch is considered
// only when trust was granted, and the settings are applied and the buttons rebuilt either way,
// because what may run depends on the permission.
void AppCoordinator::accessibilityTrustChanged(bool trusted) {
    events_.accessibilityTrustChanged(trusted);
    if (trusted) launch_.relaunchAfterAccessibilityGrant();
    applier_.applySettings();
    buttons_.scheduleRebuild();
}

void AppCoordinator::openTaskManager() {
    popups_.closePopups();
    services_.taskManager().show(std::nullopt);
}

void AppCoordinator::exportDiagnostics() {
    // The status is gathered inside the closure, so the report shows the state at the moment the
    // diagnostics centre asks for it.
    diagnostics_.exportReport([this] {
        DiagnosticsStatus status;
        status.accessibilityTrusted = services_.permission().isTrusted();
        status.screenCaptureGranted = services_.screenCapture().isScreenCaptureAllowed();
        status.safeMode = safeMode();
        status.displays = static_cast<int>(services_.displays().displays.size());
        status.bars = static_cast<int>(bars_.byDisplay().size());
        status.settings = services_.store().settings();
        // Without a current Dock choice the field keeps its default value.
        if (const auto choice = services_.dock().dockCurrentChoice()) status.dockChoice = std::string(DockChoices::rawValue(*choice));
        status.apps = static_cast<int>(services_.apps().apps().size());
        status.windows = static_cast<int>(services_.windows().allWindows().size());
        // A conflict is listed by the default glyphs of its action.
        for (const HotkeyAction action : services_.hotkeys().conflicts())
            status.shortcutConflicts.push_back(hotkeyDefaultGlyphs(action));
        return status.lines();
    });
}

void AppCoordinator::powerMenu(std::vector<platform::MenuItem>& submenu) {
    // One handler serves all the items and is given the chosen action. Items already in the
    // submenu stay, with the power items moved in behind them.
    for (auto& item : powerMenuItems(weakly(alive_, [this](PowerAction action) { performPowerAction(action); })))
        submenu.push_back(std::move(item));
}

}  // namespace tamsel
