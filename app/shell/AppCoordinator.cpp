#include "app/shell/AppCoordinator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "app/shell/StoredDefaults.h"
#include "app/shell/support/Relaunch.h"
#include "app/tracking/AXHelpers.h"
#include "app/tracking/LaunchHelpers.h"
#include "core/ClickPolicy.h"
#include "core/PinnedApps.h"
#include "core/ScreenGeometry.h"
#include "core/StartGroups.h"
#include "core/TaskbarClearance.h"
#include "core/TaskbarInput.h"
#include "core/TaskbarLayout.h"
#include "core/Localization.h"
#include "core/OrrinEvent.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/Clock.h"
#include "platform/MenuPresenter.h"
#include "platform/Workspace.h"
#include "platform/Events.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"

namespace tamsel {

namespace {

// A closure that runs `body` only while the coordinator lives.
template <class F>
auto weakly(const std::shared_ptr<int>& alive, F body) {
    return [token = std::weak_ptr<int>(alive), body](auto&&... args) {
        if (token.expired()) return;
        body(std::forward<decltype(args)>(args)...);
    };
}

bool weatherChanged(const TaskbarSettings& a, const TaskbarSettings& b) {
    return a.weatherEnabled != b.weatherEnabled || a.weatherPlace != b.weatherPlace ||
           a.weatherUsesCurrentLocation != b.weatherUsesCurrentLocation;
}

}  // namespace

AppCoordinator::AppCoordinator(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                               ServiceFactorySeam& factory)
    : platform_(platform),
      diagnostics_(diagnostics),
      factory_(factory),
      memoryTrim_(*platform.mainLoop, *platform.allocator),
      icons_(*platform.icons),
      dock_(factory.makeDockControl()),
      barFactory_(factory.makeBarFactory()),
      store(platform, diagnostics),
      permission(factory.makePermission()),
      displays(factory.displayCoordinator()),
      apps(factory.appRegistry()),
      windows(factory.makeWindowRegistry()),
      hotkeys(factory.makeHotkeyCenter()),
      startKey(factory.makeStartKeyMonitor()),
      layouts(factory.makeLayoutService()),
      fitter(factory.makeWindowFitter()),
      showDesktop(factory.makeShowDesktop()),
      fullScreen(factory.makeFullScreenWatcher()),
      menuBarFollower(factory.makeMenuBarFollower()),
      titleBarMenu(factory.makeTitleBarMenuWatcher()),
      updates(factory.makeUpdateChecker()),
      adjuster(factory.makeWindowAdjuster()),
      windowMenuKeys(factory.makeWindowMenuKeys()),
      previews(factory.makePreviewService()),
      jumpLists(factory.makeJumpListService()),
      rebuildDebounce(*platform.mainLoop, rebuildDelay),
      whatsNew(factory.makeWhatsNew()),
      quickLook(factory.makeQuickLookPanel()),
      statusItem(factory.makeStatusItem()),
      switcher(factory.makeWindowSwitcher()),
      edgeSnap(factory.makeEdgeSnapWatcher()),
      catalog(factory.makeAppCatalog()),
      menuBarExtras(factory.makeMenuBarExtras()),
      resourceMeter(factory.makeResourceMeter()),
      dockBadges(factory.makeDockBadges()),
      trayStatus(factory.makeTrayStatus()),
      weather(factory.makeWeather()),
      settingsWindow(factory.makeSettingsWindow()),
      onboardingWindow(factory.makeOnboardingWindow()) {}

AppCoordinator::~AppCoordinator() {
    for (auto& item : pending_) item->cancel();
    if (quickLookTimer) quickLookTimer->invalidate();
    if (spaceObserver) platform_.workspaceNotifications->removeObserver(*spaceObserver);
}

// MARK: lazy services

WindowActionsSeam& AppCoordinator::actions() {
    if (!actions_)
        actions_ = factory_.makeWindowActions(
            [this, token = std::weak_ptr<int>(alive_)](const std::string& bundleID) {
                if (!token.expired()) store.recordLaunch(bundleID);
            });
    return *actions_;
}

WorkspaceEngineSeam& AppCoordinator::workspaces() {
    if (!workspaces_) {
        workspaces_ = factory_.makeWorkspaceEngine();
        workspaces_->workArea = [this, token = std::weak_ptr<int>(alive_)](const DisplayArea& area) {
            return token.expired() ? area.visibleFrame : workArea(area);
        };
    }
    return *workspaces_;
}

WindowRuleServiceSeam& AppCoordinator::rules() {
    if (!rules_) {
        rules_ = factory_.makeWindowRuleService();
        rules_->isActive = [this, token = std::weak_ptr<int>(alive_)] {
            return !token.expired() && permission->isTrusted() && !safeMode_;
        };
    }
    return *rules_;
}

DisplayRestoreServiceSeam& AppCoordinator::displayRestore() {
    if (!displayRestore_) {
        displayRestore_ = factory_.makeDisplayRestoreService();
        displayRestore_->isActive = [this, token = std::weak_ptr<int>(alive_)] {
            return !token.expired() && store.settings().restoreWindowsOnReconnect && !safeMode_ &&
                   permission->isTrusted();
        };
    }
    return *displayRestore_;
}

ProfileServiceSeam& AppCoordinator::profiles() {
    if (!profiles_) {
        profiles_ = factory_.makeProfileService();
        profiles_->isActive = [this, token = std::weak_ptr<int>(alive_)] { return !token.expired() && !safeMode_; };
    }
    return *profiles_;
}

WindowListControllerSeam& AppCoordinator::windowList() {
    if (!windowList_) windowList_ = factory_.makeWindowList();
    return *windowList_;
}

StartMenuControllerSeam& AppCoordinator::startMenu() {
    if (!startMenu_) startMenu_ = factory_.makeStartMenu();
    return *startMenu_;
}

TrayPopupSeam& AppCoordinator::calendar() {
    if (!calendar_) calendar_ = factory_.makePopup(ServiceFactorySeam::Popup::calendar);
    return *calendar_;
}

TrayPopupSeam& AppCoordinator::quickSettings() {
    if (!quickSettings_) quickSettings_ = factory_.makePopup(ServiceFactorySeam::Popup::quickSettings);
    return *quickSettings_;
}

SearchControllerSeam& AppCoordinator::search() {
    if (!search_) search_ = factory_.makeSearch();
    return *search_;
}

TrayPopupSeam& AppCoordinator::weatherPopup() {
    if (!weatherPopup_) weatherPopup_ = factory_.makePopup(ServiceFactorySeam::Popup::weather);
    return *weatherPopup_;
}

TrayPopupSeam& AppCoordinator::hiddenIcons() {
    if (!hiddenIcons_) hiddenIcons_ = factory_.makePopup(ServiceFactorySeam::Popup::hiddenIcons);
    return *hiddenIcons_;
}

TaskManagerControllerSeam& AppCoordinator::taskManager() {
    if (!taskManager_) taskManager_ = factory_.makeTaskManager();
    return *taskManager_;
}

// MARK: start and stop

std::shared_ptr<platform::WorkItem> AppCoordinator::after(double seconds, void (AppCoordinator::*action)()) {
    auto item = platform_.mainLoop->postAfter(seconds, weakly(alive_, [this, action] { (this->*action)(); }));
    pending_.push_back(item);
    return item;
}

void AppCoordinator::start() {
    if (started_) return;
    started_ = true;
    auto& defaults = platform_.defaults->standard();

    memoryTrim_.startMemoryTrim();

    // The previous launch still marked in progress ended without a clean stop.
    LaunchGuard guard = StoredDefaults::loadLaunchGuard(defaults);
    int failures = guard.consecutiveFailures + (guard.launchInProgress ? 1 : 0);
    StoredDefaults::saveLaunchGuard({failures, true}, defaults, diagnostics_);

    bool shiftHeld = platform_.events && (platform_.events->modifierFlags() & platform::EventFlag::shift) != 0;
    safeMode_ = failures >= LaunchGuard::crashLoopThreshold || store.safeModeForced() || shiftHeld;
    if (!safeMode_ && StoredDefaults::dockRestoreOnQuit(defaults) == true && store.settings().showTaskbar) {
        dock_->dockReapplyAtLaunch();
        dock_->menuBarReapplyAtLaunch();
    }
    if (safeMode_)
        diagnostics_.warning(std::string("safe mode (crash loop: ") + (failures > 1 ? "true" : "false") + ")");
    else
        updates->checkIfDue();
    barsSuspended_ = failures > 1;

    after(stableAfter, &AppCoordinator::markLaunchStable);

    wireServices();
    wireInterface();

    permission->startPolling();
    displays.start();
    displayRestore().start();
    apps.start();
    if (permission->isTrusted()) windows->start(apps.order());
    profiles().start();
    barFactory_->startClock();
    trayStatus->start();
    weather->start();

    // Popup hooks.
    weatherPopup().onSettings = weakly(alive_, [this] { openSettings(SettingsTab::taskbar); });
    quickSettings().onAudio = weakly(alive_, [this] { openSoundSettings(platform_); });

    catalog->refresh(false);
    rebuildBars();
    fullScreen->start();
    spaceObserver = platform_.workspaceNotifications->addObserver(
        platform::NotificationName::activeSpaceDidChange,
        weakly(alive_, [this](const platform::Notification&) { activeSpaceDidChange(); }));
    dockBadges->start();
    applySettings();

    if (barsSuspended_) {
        pending_.push_back(platform_.mainLoop->post(weakly(alive_, [this] { showSafeModeAlert(); })));
    } else if (!defaults.boolValue(onboardingCompletedKey).value.value_or(false)) {
        showOnboarding(false);
    }

    if (!barsSuspended_ && !safeMode_) {
        std::string version = platform_.processInfo->mainBundle().shortVersion().value_or("0");
        pending_.push_back(platform_.mainLoop->postAfter(whatsNewDelay, weakly(alive_, [this, version] {
            whatsNew->showIfNeeded(version, platform_.defaults->standard().boolValue(onboardingCompletedKey).value.value_or(false));
        })));
    }
}

void AppCoordinator::stop() {
    auto& defaults = platform_.defaults->standard();
    if (StoredDefaults::dockRestoreOnQuit(defaults) == true) {
        dock_->dockRestore(true);
        if (auto original = dock_->menuBarReadOriginal()) {
            dock_->menuBarWriteAutoHide(*original);
            dock_->menuBarForgetOriginal();
            diagnostics_.info("menu bar restored");
        }
    }
    StoredDefaults::saveLaunchGuard({0, false}, defaults, diagnostics_);
    jumpLists->save();
    fullScreen->stop();
    windows->stop();
    hotkeys->unregisterAll();

    // What this coordinator started on the run loop ends here too.
    for (auto& item : pending_) item->cancel();
    pending_.clear();
    if (rebuildDebounce.work) rebuildDebounce.work->cancel();
    if (spaceObserver) {
        platform_.workspaceNotifications->removeObserver(*spaceObserver);
        spaceObserver.reset();
    }
    permission->stopPolling();
    setQuickLookTimer(false);
    resourceMeter->setActive(false);
    if (menuBarExtras->isRunning()) menuBarExtras->stop();
    memoryTrim_.stopMemoryTrim();
}

void AppCoordinator::markLaunchStable() {
    StoredDefaults::saveLaunchGuard({0, false}, platform_.defaults->standard(), diagnostics_);
}

// MARK: wiring

void AppCoordinator::wireServices() {
    store.onChange = weakly(alive_, [this](const SettingsStore::Change& change) { onSettingsChanged(change); });
    permission->onChange = weakly(alive_, [this](bool trusted) { accessibilityTrustChanged(trusted); });
    displays.onWillChange = weakly(alive_, [this] { displayRestore().displaysWillChange(); });
    displays.onChange = weakly(alive_, [this] { displaysDidChange(); });
    apps.onChange = weakly(alive_, [this] { runningAppsChanged(); });
    apps.onActivate = weakly(alive_, [this](const AppRegistry::Handle& app) { appDidActivate(app); });
    std::weak_ptr<int> token = alive_;
    windows->isAppHidden = [this, token](int32_t pid) { return !token.expired() && isAppHidden(pid); };
    windows->frontmostPID = [this, token] { return token.expired() ? std::nullopt : frontmostPID(); };
    windows->onChange = weakly(alive_, [this] { windowsChanged(); });
    windows->onWindowGeometryEvent =
        weakly(alive_, [this](int32_t pid, const platform::AXUIElement& element) { scheduleFit(pid, element); });
    fitter->zones = [this, token] { return token.expired() ? std::vector<TaskbarZone>{} : taskbarZones(); };
    fullScreen->displays = [this, token] { return token.expired() ? std::vector<DisplayArea>{} : displays.areas(); };
    fullScreen->alwaysHideFor = [this, token] {
        if (token.expired()) return std::set<std::string>{};
        const auto& ids = store.settings().hideTaskbarForApps;
        return std::set<std::string>(ids.begin(), ids.end());
    };
    fullScreen->onChange = weakly(alive_, [this] { applyFullScreenState(); });
    titleBarMenu->excludedApps = [this, token] {
        if (token.expired()) return std::set<std::string>{};
        const auto& ids = store.settings().windowMenuExcludedApps;
        return std::set<std::string>(ids.begin(), ids.end());
    };
    titleBarMenu->isBusy = [this, token] { return !token.expired() && adjuster->isAdjusting(); };
    adjuster->onEnd = weakly(alive_, [this](const platform::AXUIElement& element) { windowAdjusted(element); });
    auto workAreaOf = [this, token](const DisplayArea& area) { return token.expired() ? area.visibleFrame : workArea(area); };
    rules().workArea = workAreaOf;
    displayRestore().workArea = workAreaOf;
    profiles();
}

void AppCoordinator::wireInterface() {
    windowList();
    startMenu();
    edgeSnap->allowsQuarters = [] { return true; };
    std::weak_ptr<int> token = alive_;
    switcher->buildItems = [this, token] { return token.expired() ? std::vector<SwitcherItem>{} : switcherItems(); };
    menuBarFollower->bars = [this, token] {
        return token.expired() ? std::vector<TaskbarBarSeam*>{} : barControllers();
    };
    resourceMeter->onUpdate = weakly(alive_, [this] { statusItem->updateText(); });
}

// MARK: accessibility

void AppCoordinator::accessibilityTrustChanged(bool trusted) {
    if (trusted) {
        windows->start(apps.order());
        relaunchAfterAccessibilityGrant();
    } else {
        windows->stop();
        windowList().hide();
        fitter->reset();
        rules().resetTracking();
    }
    applySettings();
    scheduleRebuild();
}

void AppCoordinator::relaunchAfterAccessibilityGrant() {
    if (safeMode_) return;
    diagnostics_.info("accessibility granted: relaunching");
    if (onboardingWindow->isOpen()) finishOnboarding();
    pending_.push_back(platform_.mainLoop->postAfter(relaunchDelay, weakly(alive_, [this] {
        if (permission->isTrusted()) relaunch(platform_, diagnostics_);
    })));
}

// MARK: windows of the shell

void AppCoordinator::showSafeModeAlert() {
    if (!barsSuspended_) return;
    if (dock_->dockCurrentChoice() == DockChoice::hidden) dock_->dockRestore(false);
    openSettings(SettingsTab::advanced);
    platform_.application->activate(true);
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = tr("Tamsel quit unexpectedly several times");
    alert.informativeText = tr(
        "It started in safe mode without the taskbar. You can turn the taskbar back on now, or first check the "
        "settings and export diagnostics.");
    alert.buttons = {tr("Show the Taskbar"), tr("Not Now")};
    if (platform_.alerts->runModal(alert).button == 0) {
        barsSuspended_ = false;
        rebuildBars();
    }
}

void AppCoordinator::showOnboarding(bool atPermissionStep) {
    if (!onboardingWindow->isOpen())
        onboardingWindow->open(tr("Welcome to Tamsel"), atPermissionStep ? OnboardingWindowSeam::Step::permission
                                                                         : OnboardingWindowSeam::Step::theme);
    platform_.application->activate(true);
}

void AppCoordinator::finishOnboarding() {
    platform_.defaults->standard().set(onboardingCompletedKey, platform::PropertyValue(true));
    if (onboardingWindow->isOpen()) onboardingWindow->close();
}

void AppCoordinator::openSettings(SettingsTab tab) {
    settingsNavigation_.tab.set(tab);
    settingsWindow->show(tr("Tamsel Settings"), settingsNavigation_);
    platform_.application->activate(true);
}

// MARK: bars

void AppCoordinator::rebuildBars() {
    const TaskbarSettings settings = store.settings();
    std::vector<DisplayInfo> targets;
    if (!barsSuspended_ && settings.showTaskbar) {
        if (settings.displayMode == DisplayMode::allDisplays) {
            targets = displays.displays;
        } else if (auto main = displays.mainDisplay()) {
            targets.push_back(*main);
        }
    }
    for (auto it = bars_.begin(); it != bars_.end();) {
        const bool targeted = std::any_of(targets.begin(), targets.end(),
                                          [&](const DisplayInfo& d) { return d.area.id == it->first; });
        if (targeted) {
            ++it;
            continue;
        }
        it->second->stopAutoHide();
        it->second->orderOut();
        it = bars_.erase(it);
    }
    for (const DisplayInfo& display : targets) {
        const bool isMainBar = targets.size() == 1 || display.area.isMain;
        if (auto found = bars_.find(display.area.id); found != bars_.end()) {
            found->second->update(display, isMainBar);
            continue;
        }
        auto made = barFactory_->makeBar(display, isMainBar, store, *this);
        if (!made) continue;
        TaskbarBarSeam& bar = *bars_.emplace(display.area.id, std::move(made)).first->second;
        bar.applyFrame(false);
        if (!bar.isHiddenForFullScreen()) bar.orderFront();
        bar.startAutoHide();
    }
    refreshButtons();
    applyFullScreenState();
    if (fitter->isEnabled()) {
        fitter->reset();
        for (const LiveWindow& window : windows->allWindows())
            if (!window.record.minimized && window.onCurrentSpace)
                fitter->schedule(window.record.id, window.element, fitDelay);
    }
}

double AppCoordinator::estimatedFixedLength(const TaskbarSettings& s, const TaskbarMetrics& metrics, double length) {
    if (isVertical(s.edge))
        return 6 * metrics.barHeight + 28 + (s.showClock ? 50 : 0) + (s.showResourceMeter ? 34 : 0);
    double start = (s.theme == TaskbarTheme::windowsXP ? 104 : metrics.buttonWidth + 12) + (s.separateQuickLaunch ? 14 : 0);
    // A search box does not fit a short bar, which shows the icon instead.
    SearchStyle style = s.searchStyle == SearchStyle::box && length > 0 && length < 900 ? SearchStyle::icon : s.searchStyle;
    double search = metrics.searchWidth(style, s.theme);
    double tray = (s.showClock ? 96 : 0) + (s.showInputSource ? 32 : 0) + (s.showQuickSettings ? 84 : 0) +
                  (s.showResourceMeter ? 72 : 0) + (s.showDesktopButton ? 10 : 0) + metrics.buttonWidth * 1.6 + 16;
    return s.alignment == TaskbarAlignment::center ? start + search + 2 * tray : start + search + tray;
}

double AppCoordinator::fixedLength(const TaskbarSettings& s, const TaskbarMetrics& metrics, double length,
                                   std::optional<double> startWidth, std::optional<double> trayWidth) {
    if (!startWidth || !trayWidth) return estimatedFixedLength(s, metrics, length);
    const double start = *startWidth + 12 + (s.separateQuickLaunch ? 14 : 0);
    const double tray = *trayWidth + 16;
    // Centred buttons need both sides clear.
    return !isVertical(s.edge) && s.alignment == TaskbarAlignment::center ? 2 * std::max(start, tray) : start + tray;
}

int64_t AppCoordinator::buttonCapacity(double room, double buttonWidth) {
    const double count = std::floor(room / (buttonWidth + 2));
    if (!(count >= 1)) return 1;
    return count > 1e9 ? 1000000000 : static_cast<int64_t>(count);
}

void AppCoordinator::refreshBar(TaskbarBarSeam& bar, const TaskbarSettings& s, const std::vector<WindowRecord>& records,
                                bool windowsAvailable, bool perDisplay) {
    // A dragged bar keeps its buttons until the drag's end refreshes again.
    if (bar.draggingID()) return;
    TaskbarInput input;
    input.pinned = store.pinned();
    input.running = apps.apps();
    input.windows = records;
    input.windowsAvailable = windowsAvailable;
    if (perDisplay) input.displayID = bar.display().area.id;
    input.isMainBar = bar.isMainBar();
    input.excludedBundleIDs = {s.excludedBundleIDs.begin(), s.excludedBundleIDs.end()};
    input.separateQuickLaunch = s.separateQuickLaunch;
    input.hideWindowlessApps = s.hideWindowlessApps;

    const TaskbarMetrics metrics(s.theme, s.size);
    const bool vertical = isVertical(s.edge);
    const bool labels = !vertical && s.showLabels;
    const Rect frame = bar.barFrame();
    const double length = vertical ? frame.height() : frame.width();
    const double fixed = fixedLength(s, metrics, length, bar.measuredStartWidth(), bar.measuredTrayWidth());
    const int64_t capacity = buttonCapacity(length - fixed, labels ? metrics.labeledButtonWidth : metrics.buttonWidth);

    std::vector<TaskbarItem> items = TaskbarLayout::items(input, s.grouping, order, capacity);
    if (quickLookPanel) {
        if (quickLookPanel->isFront)
            for (TaskbarItem& item : items) item.isActive = false;
        items.push_back(quickLookPanel->taskbarItem(tr("Preview"), *platform_.workspace));
    }
    const double reserve = vertical ? metrics.barHeight - 4 : std::round(metrics.buttonWidth * 0.8);
    bar.publish(TaskbarFit::fit(items, labels, length - fixed, 2, reserve, metrics));
}

void AppCoordinator::refreshButtons() {
    const TaskbarSettings settings = store.settings();
    const bool windowsAvailable = permission->isTrusted() && windows->isRunning();
    std::vector<WindowRecord> records;
    if (windowsAvailable) {
        const std::vector<DisplayArea> areas = displays.areas();
        records = windows->records(settings.currentSpaceOnly);
        for (WindowRecord& record : records) {
            if (!record.frame) continue;
            const auto area = ScreenGeometry::display(*record.frame, areas);
            record.displayID = area ? std::optional<std::string>(area->id) : std::nullopt;
        }
    }
    const bool perDisplay = settings.multiDisplayWindows == MultiDisplayWindows::thatDisplay && bars_.size() > 1;
    for (auto& [id, bar] : bars_) refreshBar(*bar, settings, records, windowsAvailable, perDisplay);

    // The user order forgets buttons that no longer exist, once the registry has read everyone.
    if (windowsAvailable && windows->hasLoaded()) order.prune(TaskbarLayout::orderKeys(apps.apps(), windows->records(false)));

    if (auto shown = windowList().visibleItemID()) {
        std::optional<TaskbarItem> rebuilt;
        for (auto& [id, bar] : bars_) {
            if ((rebuilt = bar->item(*shown))) break;
        }
        windowList().toggle(rebuilt);
    }
}

void AppCoordinator::scheduleRebuild() {
    rebuildDebounce.schedule(weakly(alive_, [this] { refreshButtons(); }));
}

void AppCoordinator::runningAppsChanged() {
    windows->track(apps.order());
    auto pins = PinnedApps::refreshed(store.pinned(), apps.apps());
    if (pins != store.pinned()) store.setPinned(std::move(pins));
    auto groups = StartGroups::refreshApps(apps.apps(), store.startGroups());
    if (groups != store.startGroups()) store.setStartGroups(std::move(groups));
    profiles().scheduleEvaluation();
    scheduleRebuild();
}

void AppCoordinator::appDidActivate(const AppRegistry::Handle& app) {
    if (!app) return;
    showDesktop->appDidActivate(app->processIdentifier());
    if (auto bundleID = app->bundleIdentifier()) store.noteRecentApp(*bundleID);
}

bool AppCoordinator::isAppHidden(int32_t pid) const {
    const auto instance = apps.instance(pid);
    return instance && instance->isHidden();
}

std::optional<int32_t> AppCoordinator::frontmostPID() const {
    const auto front = platform_.workspace->frontmostApplication();
    if (!front) return std::nullopt;
    return front->processIdentifier();
}

void AppCoordinator::windowsChanged() {
    scheduleRebuild();
    windowListDidChange();
}

// The front application's focused window is the most recently used one.
void AppCoordinator::touchFocusedWindow() {
    if (auto front = frontmostPID()) {
        const auto& byPID = windows->windowsByPID();
        if (auto it = byPID.find(*front); it != byPID.end())
            for (const LiveWindow& window : it->second)
                if (window.record.isFocused && !window.record.minimized) {
                    mru.touch(window.record.id);
                    break;
                }
    }
}

void AppCoordinator::windowListDidChange() {
    touchFocusedWindow();
    std::unordered_set<std::string> live;
    for (const LiveWindow& window : windows->allWindows()) live.insert(window.record.id);
    mru.prune(live);
    rules().windowsChanged();

    // Open documents feed the jump lists, except those of applications kept private.
    const TaskbarSettings& s = store.settings();
    if (!s.jumpListRecentFiles) return;
    const std::set<std::string> privateIDs(s.privateBundleIDs.begin(), s.privateBundleIDs.end());
    std::vector<std::pair<std::string, std::string>> documents;
    for (const LiveWindow& window : windows->allWindows()) {
        if (!window.record.documentPath) continue;
        const auto app = apps.instance(window.record.processID);
        const auto bundleID = app ? app->bundleIdentifier() : std::nullopt;
        if (bundleID && !privateIDs.contains(*bundleID)) documents.emplace_back(*bundleID, *window.record.documentPath);
    }
    jumpLists->noteOpenDocuments(documents);
}

void AppCoordinator::scheduleFit(int32_t pid, const platform::AXUIElement& element) {
    if (fitter->isEnabled()) fitter->schedule(windowKey(pid, element), element, fitAfterGeometryEvent);
}

std::vector<TaskbarZone> AppCoordinator::taskbarZones() const {
    const TaskbarSettings& s = store.settings();
    if (s.autoHide) return {};
    const TaskbarMetrics metrics(s.theme, s.size);
    std::vector<TaskbarZone> zones;
    for (const auto& [id, bar] : bars_)
        if (!bar->isHiddenForFullScreen()) zones.push_back({bar->display().area, s.edge, metrics.thickness(s.edge)});
    return zones;
}

void AppCoordinator::applyFullScreenState() {
    const std::set<std::string> covered = fullScreen->coveredDisplayIDs();
    bool becameHidden = false;
    for (auto& [id, bar] : bars_) {
        const bool isCovered = covered.contains(bar->display().area.id);
        if (isCovered && !bar->isHiddenForFullScreen()) {
            bar->setHiddenForFullScreen(true);
            bar->orderOut();
            becameHidden = true;
        } else if (!isCovered && bar->isHiddenForFullScreen()) {
            bar->setHiddenForFullScreen(false);
            bar->applyFrame(false);
            bar->orderFront();
        }
    }
    if (!becameHidden) return;
    // The Start menu and the other popups stay.
    windowList().hide();
    calendar().close();
    closeQuickSettings();
    search().hide();
}

void AppCoordinator::displaysDidChange() {
    rebuildBars();
    displayRestore().displaysChanged();
    rules().displaysChanged();
    profiles().scheduleEvaluation();
}

void AppCoordinator::windowAdjusted(const platform::AXUIElement& element) {
    const auto pid = platform_.accessibility->pid(element);
    if (pid.ok()) windows->scheduleRefresh({pid.value});
}

void AppCoordinator::activeSpaceDidChange() { recheckAfterSpaceChange(); }

void AppCoordinator::recheckAfterSpaceChange() {
    for (double delay : spaceRecheckDelays) after(delay, &AppCoordinator::updateBarsForActiveSpace);
}

void AppCoordinator::updateBarsForActiveSpace() {
    fullScreen->evaluate();
    applyFullScreenState();
    if (!store.settings().pinToDesktops) return;
    // A bar kept to one desktop is brought onto the new one.
    for (auto& [id, bar] : bars_) {
        if (bar->isHiddenForFullScreen() || bar->isOnActiveSpace()) continue;
        bar->orderOut();
        bar->applyFrame(false);
        bar->orderFront();
    }
}

Rect AppCoordinator::workArea(const DisplayArea& area) const {
    const TaskbarSettings& s = store.settings();
    if (s.autoHide || !bars_.contains(area.id)) return area.visibleFrame;
    const TaskbarMetrics metrics(s.theme, s.size);
    return TaskbarClearance::availableFrame(area.visibleFrame, area.frame, s.edge, metrics.thickness(s.edge));
}

TaskbarBarSeam* AppCoordinator::primaryBar() const {
    for (const auto& [id, bar] : bars_)
        if (bar->isMainBar() && bar->display().area.isMain) return bar.get();
    return bars_.empty() ? nullptr : bars_.begin()->second.get();
}

std::vector<TaskbarBarSeam*> AppCoordinator::barControllers() const {
    std::vector<TaskbarBarSeam*> result;
    for (const auto& [id, bar] : bars_) result.push_back(bar.get());
    return result;
}

// MARK: activation and clicks

double AppCoordinator::uptime() const { return platform_.clock->uptime(); }

void AppCoordinator::closeQuickSettings() {
    // The popup records when it was ordered out, for its own re-open guard.
    if (quickSettings().isVisible()) quickSettings().close();
}

void AppCoordinator::activate(TaskbarBarSeam& bar, const HitTarget& target, uint64_t modifierFlags) {
    using Kind = HitTarget::Kind;
    // First close what does not belong to the target.
    if (target.kind != Kind::clock) calendar().close();
    if (target.kind != Kind::quickSettings) closeQuickSettings();
    if (target.kind != Kind::search) search().hide();
    if (target.kind != Kind::weather) weatherPopup().close();
    if (target.kind != Kind::hiddenIcons) hiddenIcons().close();
    if (target.kind != Kind::start && target.kind != Kind::search) startMenu().hide();

    auto recentlyHidden = [this](std::optional<double> hiddenAt) {
        return hiddenAt && uptime() - *hiddenAt < reopenGuard;
    };
    switch (target.kind) {
        case Kind::item: {
            const auto item = bar.item(target.id);
            if (!item) return;
            if (modifierFlags & platform::EventFlag::shift) {
                windowList().hide();
                openNewWindow(*item);
            } else if ((modifierFlags & platform::EventFlag::control) && item->windows.size() >= 2) {
                windowList().hide();
                focusNextWindow(*item);
            } else {
                click(*item, bar);
            }
            return;
        }
        case Kind::trayIcon:
            windowList().hide();
            menuBarExtras->press(target.id);
            return;
        case Kind::start:
            windowList().hide();
            if (startMenu().isVisible())
                startMenu().hide();
            else if (!recentlyHidden(startMenu().hiddenAt()))
                startMenu().show(bar);
            return;
        case Kind::search:
            windowList().hide();
            startMenu().hide();
            if (search().isVisible())
                search().hide();
            else if (!recentlyHidden(search().hiddenAt()))
                search().show(bar, "");
            return;
        case Kind::overflow:
            windowList().hide();
            showOverflowMenu(bar);
            return;
        case Kind::permission: showOnboarding(true); return;
        case Kind::audio: openSoundSettings(platform_); return;
        case Kind::clock:
            windowList().hide();
            calendar().show(bar);
            return;
        case Kind::showDesktop:
            windowList().hide();
            if (showDesktop->isShowingDesktop())
                showDesktop->restore();
            else
                showDesktop->show();
            return;
        case Kind::inputSource:
            windowList().hide();
            trayStatus->cycleInputSource();
            return;
        case Kind::quickSettings:
            windowList().hide();
            quickSettings().toggle(bar);
            return;
        case Kind::hiddenIcons:
            windowList().hide();
            hiddenIcons().show(bar);
            return;
        case Kind::weather:
            windowList().hide();
            weatherPopup().show(bar);
            return;
        case Kind::resources:
            windowList().hide();
            hideAllPopups();
            taskManager().show(TaskManagerTab::performance);
            return;
    }
}

void AppCoordinator::click(const TaskbarItem& item, TaskbarBarSeam& bar) {
    if (item.id == QuickLookPanel::itemID) {
        windowList().hide();
        if (!quickLookPanel) return;
        const int32_t pid = quickLookPanel->processID;
        if (permission->isTrusted()) {
            platform::Accessibility& ax = *platform_.accessibility;
            const platform::AXUIElement app = ax.createApplication(pid);
            ax.setMessagingTimeout(app, messagingTimeout);
            for (const platform::AXUIElement& window : axElements(ax, app, "AXWindows").first)
                ax.performAction(window, "AXRaise");
        }
        if (auto running = platform_.workspace->runningApplication(pid))
            running->activate({.activateAllWindows = false, .activateIgnoringOtherApps = true});
        return;
    }
    const TaskbarItem marked = focusedWindow(item);
    perform(ClickPolicy::action(marked, store.settings().clickActiveMinimizes), marked, bar);
}

void AppCoordinator::perform(const TaskbarClickAction& action, const TaskbarItem& item, TaskbarBarSeam& bar) {
    using Kind = TaskbarClickAction::Kind;
    if (action.kind != Kind::showWindowList) windowList().hide();
    switch (action.kind) {
        case Kind::launch: actions().launchApp(action.bundleID, action.path, false); return;
        case Kind::activateApp: actions().activateApp(action.processID); return;
        case Kind::hideApp:
            if (auto running = apps.instance(action.processID)) running->hide();
            return;
        case Kind::focusWindow:
        case Kind::restoreWindow: actions().activate(action.windowID); return;
        case Kind::minimizeWindow: {
            // Hiding keeps the only window of an application where it is.
            if (store.settings().hideInsteadOfMinimize && item.processID) {
                const auto& byPID = windows->windowsByPID();
                const auto it = byPID.find(*item.processID);
                if (it != byPID.end() && it->second.size() == 1) {
                    if (auto running = apps.instance(*item.processID)) running->hide();
                    return;
                }
            }
            actions().minimize(action.windowID);
            return;
        }
        case Kind::showWindowList: {
            if (windowList().visibleItemID() == item.id) {
                windowList().hide();
                return;
            }
            const auto anchor = bar.screenFrame(HitTarget::item(item.id));
            if (!anchor) return;
            windowList().show(item, bar, true, *anchor);
            return;
        }
    }
}

TaskbarItem AppCoordinator::focusedWindow(const TaskbarItem& item) {
    if (!item.processID) return item;
    std::optional<std::string> focusedID;
    if (permission->isTrusted() && !item.windows.empty()) {
        platform::Accessibility& ax = *platform_.accessibility;
        const platform::AXUIElement app = ax.createApplication(*item.processID);
        ax.setMessagingTimeout(app, messagingTimeout);
        const auto read = ax.copyAttributeValue(app, "AXFocusedWindow");
        if (read.ok())
            if (const platform::AXUIElement* focused = read.value.elementValue())
                focusedID = windows->windowID(*item.processID, *focused);
    }
    return ClickPolicy::markingFocus(item, frontmostPID(), focusedID);
}

void AppCoordinator::focusNextWindow(const TaskbarItem& item) {
    const TaskbarItem marked = focusedWindow(item);
    if (marked.windows.empty()) return;
    size_t target = 0;
    if (marked.isActive) {
        const auto focused = std::find_if(marked.windows.begin(), marked.windows.end(),
                                          [](const WindowRecord& w) { return w.isFocused; });
        if (focused != marked.windows.end())
            target = (static_cast<size_t>(focused - marked.windows.begin()) + 1) % marked.windows.size();
    }
    actions().activate(marked.windows[target].id);
}

void AppCoordinator::openNewWindow(const TaskbarItem& item) {
    if (item.isRunning && item.processID && permission->isTrusted()) {
        const int32_t pid = *item.processID;
        actions().activateApp(pid);
        pending_.push_back(
            platform_.mainLoop->postAfter(newWindowDelay, weakly(alive_, [this, pid] { postNewWindowShortcut(pid); })));
        return;
    }
    actions().launchApp(item.bundleID, item.appPath, false);
}

void AppCoordinator::postNewWindowShortcut(int32_t pid) {
    if (!platform_.events) return;
    platform_.events->postToPid(pid, platform::Event::keyboard(newWindowKeyCode, true, platform::EventFlag::command));
    platform_.events->postToPid(pid, platform::Event::keyboard(newWindowKeyCode, false, platform::EventFlag::command));
}

void AppCoordinator::showOverflowMenu(TaskbarBarSeam& bar) {
    platform::Menu menu;
    menu.appearance = menuAppearance();
    const std::string barID = bar.display().area.id;
    for (const TaskbarItem& item : bar.overflow()) {
        platform::MenuItem entry;
        entry.title = item.title;
        entry.icon = icons_.icon(item.appPath);
        entry.handler = weakly(alive_, [this, barID, item] {
            // The bar may have gone while the menu was open.
            if (auto it = bars_.find(barID); it != bars_.end()) click(item, *it->second);
        });
        menu.items.push_back(std::move(entry));
    }
    const TaskbarSettings& s = store.settings();
    const Rect anchor = bar.screenFrame(HitTarget::plain(HitTarget::Kind::overflow)).value_or(bar.panelFrame());
    const Rect screen = bar.display().screen.visibleFrame;
    const Rect frame = ScreenGeometry::popupFrame(platform_.menus->size(menu), anchor, PopupAlignment::center(), s.edge,
                                                  bar.panelFrame(), screen, 4, 4);
    platform_.menus->popUp(menu, {frame.minX(), frame.maxY()});
}

bool AppCoordinator::isAnyPopupVisible() {
    return windowList().visibleItemID().has_value() || startMenu().isVisible() || calendar().isVisible() ||
           quickSettings().isVisible() || search().isVisible() || weatherPopup().isVisible() ||
           hiddenIcons().isVisible();
}

void AppCoordinator::hideWindowList() { windowList().hide(); }

void AppCoordinator::closePopups() {
    calendar().close();
    closeQuickSettings();
    search().hide();
    weatherPopup().close();
    hiddenIcons().close();
    startMenu().hide();
    windowList().hide();
}

// MARK: Quick Look

void AppCoordinator::setQuickLookTimer(bool on) {
    if (!quickLookTimer && on) {
        quickLookTimer =
            platform_.mainLoop->scheduleTimer(quickLookInterval, true, weakly(alive_, [this] { quickLookTick(); }));
    } else if (quickLookTimer && !on) {
        quickLookTimer->invalidate();
        quickLookTimer.reset();
        if (quickLookPanel) {
            quickLookPanel.reset();
            refreshButtons();
        }
    }
}

void AppCoordinator::quickLookTick() {
    std::optional<QuickLookPanel> now = quickLook->current();
    if (now == quickLookPanel) return;
    quickLookPanel = std::move(now);
    refreshButtons();
}

// MARK: window switcher

std::vector<SwitcherItem> AppCoordinator::switcherItems() {
    touchFocusedWindow();
    const TaskbarSettings& s = store.settings();
    const std::set<std::string> privateIDs(s.privateBundleIDs.begin(), s.privateBundleIDs.end());
    std::vector<LiveWindow> candidates;
    for (const LiveWindow& window : windows->allWindows()) {
        if (!window.record.isActionable || window.record.processID == apps.ownPID()) continue;
        if (s.currentSpaceOnly && !window.onCurrentSpace) continue;
        candidates.push_back(window);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const LiveWindow& a, const LiveWindow& b) { return a.zOrder < b.zOrder; });
    std::vector<std::string> ids;
    for (const LiveWindow& window : candidates) ids.push_back(window.record.id);
    std::vector<SwitcherItem> items;
    for (const std::string& id : mru.ordered(ids)) {
        const auto window = std::find_if(candidates.begin(), candidates.end(),
                                         [&](const LiveWindow& w) { return w.record.id == id; });
        if (window == candidates.end()) continue;
        SwitcherItem item;
        item.id = id;
        item.pid = window->record.processID;
        item.title = window->record.title.value_or("");
        item.minimized = window->record.minimized;
        if (auto app = apps.instance(item.pid)) {
            item.appName = app->localizedName().value_or("");
            const auto bundleID = app->bundleIdentifier();
            item.isPrivate = bundleID && privateIDs.contains(*bundleID);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// MARK: settings

void AppCoordinator::onSettingsChanged(const SettingsStore::Change& change) { settingsDidChange(change); }

void AppCoordinator::settingsDidChange(const SettingsStore::Change& change) {
    switch (change.kind) {
        case SettingsStore::Change::Kind::pinned: scheduleRebuild(); return;
        case SettingsStore::Change::Kind::hotkeys: applySettings(); return;
        case SettingsStore::Change::Kind::settings: break;
    }
    if (!change.old) return;
    const TaskbarSettings& old = *change.old;
    const TaskbarSettings now = store.settings();
    if (old.theme != now.theme)
        diagnostics_.record(OrrinEvent::themeSelected, std::string(toString(now.theme)), false);
    if (old.previewThumbnails != now.previewThumbnails || old.privateBundleIDs != now.privateBundleIDs)
        previews->clearCaches();
    if (old.edge != now.edge) dock_->dockFollowTaskbarEdge(now.edge);
    if (old.showTaskbar != now.showTaskbar) taskbarVisibilityChanged(now.showTaskbar);
    if (old.hideTaskbarForApps != now.hideTaskbarForApps) fullScreen->evaluate();
    if (weatherChanged(old, now)) weather->fetch();
    rebuildBars();
    applySettings();
}

void AppCoordinator::setFitter(bool on) {
    if (on == fitter->isEnabled()) return;
    fitter->reset();
    fitter->setEnabled(on);
    if (!on) return;
    for (const LiveWindow& window : windows->allWindows())
        if (!window.record.minimized && window.onCurrentSpace) fitter->schedule(window.record.id, window.element, fitDelay);
}

void AppCoordinator::applySettings() {
    const TaskbarSettings& s = store.settings();
    auto trusted = [this] { return permission->isTrusted(); };

    setFitter(!safeMode_ && s.showTaskbar && s.keepWindowsClear && trusted() && !s.autoHide);

    StartKey key = safeMode_ ? StartKey::none : s.startKey;
    if (startKey->key != key) {
        startKey->key = key;
        startKey->restart();
    }

    bool wasTitleBarMenu = titleBarMenu->isEnabled;
    titleBarMenu->isEnabled = !safeMode_ && s.windowMenuOnTitleBar && trusted();
    titleBarMenu->start(wasTitleBarMenu);

    bool extras = !safeMode_ && s.showTaskbar && s.trayMenuBarIcons && trusted();
    if (menuBarExtras->isRunning() && !extras) menuBarExtras->stop();
    if (!menuBarExtras->isRunning() && extras) menuBarExtras->start();

    menuBarFollower->update(s.showTaskbar && s.edge == TaskbarEdge::top);
    setQuickLookTimer(s.showTaskbar && !safeMode_);
    statusItem->setVisible(!s.showTaskbar);

    switcher->replacesCommandTab = s.windowSwitcherCommandTab;
    bool switcherOn = !safeMode_ && s.windowSwitcher && trusted();
    if (switcher->isEnabled != switcherOn) {
        switcher->isEnabled = switcherOn;
        switcher->start();
    }

    bool beforeMacOS15 = platform_.processInfo->operatingSystemVersion().majorVersion < 15;
    bool snapOn = !safeMode_ && s.edgeSnap && trusted() && beforeMacOS15;
    if (edgeSnap->isEnabled != snapOn) {
        edgeSnap->isEnabled = snapOn;
        edgeSnap->restart();
    }

    resourceMeter->setActive(s.showResourceMeter && !safeMode_);
    statusItem->updateText();
    if (!trusted() && adjuster->isAdjusting()) adjuster->end(true, true);

    std::set<HotkeyAction> desired;
    if (!safeMode_)
        for (const std::string& id : store.enabledHotkeys())
            if (auto action = fromString<HotkeyAction>(id)) desired.insert(*action);
    if (registeredHotkeys_ == desired) return;
    registeredHotkeys_ = desired;
    if (desired.empty())
        hotkeys->unregisterAll();
    else
        hotkeys->registerAll(desired);
}

void AppCoordinator::taskbarVisibilityChanged(bool on) {
    diagnostics_.info(std::string("taskbar ") + (on ? "on" : "off"));
    if (!on) {
        hideAllPopups();
        if (safeMode_) return;
        dock_->dockRestore(true);
        if (auto original = dock_->menuBarReadOriginal()) {
            dock_->menuBarWriteAutoHide(*original);
            dock_->menuBarForgetOriginal();
            diagnostics_.info("menu bar restored");
        }
    } else if (!safeMode_) {
        dock_->dockReapplyAtLaunch();
        dock_->menuBarReapplyAtLaunch();
    }
}

void AppCoordinator::hideAllPopups() {
    // Popups never created were never shown.
    if (windowList_) windowList_->hide();
    if (startMenu_) startMenu_->hide();
    if (search_) search_->hide();
    if (calendar_) calendar_->close();
    if (quickSettings_ && quickSettings_->isVisible()) quickSettings_->close();
    if (weatherPopup_) weatherPopup_->close();
    if (hiddenIcons_) hiddenIcons_->close();
}

std::optional<platform::MenuAppearance> AppCoordinator::menuAppearance() const {
    const TaskbarSettings& s = store.settings();
    if (!s.showTaskbar) return std::nullopt;
    switch (s.theme) {
        case TaskbarTheme::windows11: return std::nullopt;
        case TaskbarTheme::windows10: return platform::MenuAppearance::darkAqua;
        case TaskbarTheme::windows7:
        case TaskbarTheme::windowsXP: return platform::MenuAppearance::aqua;
    }
    return std::nullopt;
}

}  // namespace tamsel
