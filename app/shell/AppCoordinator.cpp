#include "app/shell/AppCoordinator.h"

#include <algorithm>
#include <vector>

#include "app/shell/StoredDefaults.h"
#include "app/shell/support/Relaunch.h"
#include "app/tracking/LaunchHelpers.h"
#include "core/Localization.h"
#include "core/OrrinEvent.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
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
                               ServiceFactory& factory)
    : platform_(platform),
      diagnostics_(diagnostics),
      factory_(factory),
      memoryTrim_(*platform.mainLoop, *platform.allocator),
      dock_(factory.makeDockControl()),
      barFactory_(factory.makeBarFactory()),
      store(platform, diagnostics),
      permission(factory.makePermission()),
      displays(platform, diagnostics),
      apps(platform),
      windows(factory.makeWindowRegistry(*permission)),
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
      quickLook(factory.makeQuickLookTracker()),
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
    if (spaceObserver) platform_.workspaceNotifications->removeObserver(*spaceObserver);
}

// MARK: lazy services

WindowActionsSeam& AppCoordinator::actions() {
    if (!actions_) actions_ = factory_.makeWindowActions();
    return *actions_;
}

WorkspaceEngineSeam& AppCoordinator::workspaces() {
    if (!workspaces_) workspaces_ = factory_.makeWorkspaceEngine();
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
    if (!calendar_) calendar_ = factory_.makePopup(ServiceFactory::Popup::calendar);
    return *calendar_;
}

TrayPopupSeam& AppCoordinator::quickSettings() {
    if (!quickSettings_) quickSettings_ = factory_.makePopup(ServiceFactory::Popup::quickSettings);
    return *quickSettings_;
}

SearchControllerSeam& AppCoordinator::search() {
    if (!search_) search_ = factory_.makeSearch();
    return *search_;
}

TrayPopupSeam& AppCoordinator::weatherPopup() {
    if (!weatherPopup_) weatherPopup_ = factory_.makePopup(ServiceFactory::Popup::weather);
    return *weatherPopup_;
}

TrayPopupSeam& AppCoordinator::hiddenIcons() {
    if (!hiddenIcons_) hiddenIcons_ = factory_.makePopup(ServiceFactory::Popup::hiddenIcons);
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
    quickLook->setRunning(false);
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
    displays.onChange = weakly(alive_, [this] { rebuildBars(); });
    apps.onChange = weakly(alive_, [this] { scheduleButtonRefresh(); });
    windows->onChange = weakly(alive_, [this] { scheduleButtonRefresh(); });
    rules();
    displayRestore();
    profiles();
}

void AppCoordinator::wireInterface() {
    windowList();
    startMenu();
    edgeSnap->allowsQuarters = [] { return true; };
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
    scheduleButtonRefresh();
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
    const TaskbarSettings& settings = store.settings();
    std::vector<DisplayArea> wanted;
    if (settings.showTaskbar && !barsSuspended_) {
        if (settings.displayMode == DisplayMode::allDisplays) {
            wanted = displays.areas();
        } else if (auto main = displays.mainDisplay()) {
            wanted.push_back(main->area);
        }
    }
    for (auto it = bars_.begin(); it != bars_.end();) {
        bool keep = std::any_of(wanted.begin(), wanted.end(), [&](const DisplayArea& a) { return a.id == it->first; });
        if (keep) {
            ++it;
        } else {
            it->second->close();
            it = bars_.erase(it);
        }
    }
    for (const DisplayArea& area : wanted) {
        if (auto found = bars_.find(area.id); found != bars_.end()) {
            found->second->update(area);
        } else if (auto bar = barFactory_->makeBar(area)) {
            bars_.emplace(area.id, std::move(bar));
        }
    }
    refreshButtons();
}

void AppCoordinator::refreshButtons() {
    for (auto& [id, bar] : bars_) bar->refreshButtons();
}

void AppCoordinator::scheduleButtonRefresh() {
    rebuildDebounce.schedule(weakly(alive_, [this] { refreshButtons(); }));
}

void AppCoordinator::activeSpaceDidChange() { scheduleButtonRefresh(); }

// MARK: settings

void AppCoordinator::onSettingsChanged(const SettingsStore::Change& change) { settingsDidChange(change); }

void AppCoordinator::settingsDidChange(const SettingsStore::Change& change) {
    switch (change.kind) {
        case SettingsStore::Change::Kind::pinned: scheduleButtonRefresh(); return;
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
    if (on == fitter->isEnabled) return;
    fitter->reset();
    fitter->isEnabled = on;
    if (!on) return;
    for (const TrackedWindow& window : windows->trackedWindows())
        if (!window.minimized && window.onCurrentSpace) fitter->schedule(window.id, window.element, fitDelay);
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
    quickLook->setRunning(s.showTaskbar && !safeMode_);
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
