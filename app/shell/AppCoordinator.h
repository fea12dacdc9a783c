#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/shell/HotkeyAction.h"
#include "app/shell/ServiceFactorySeam.h"
#include "app/shell/SettingsNavigation.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/Debouncer.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/shell/support/MemoryTrim.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "core/OrderTracker.h"
#include "core/TaskbarClickAction.h"
#include "core/TaskbarMetrics.h"
#include "core/TaskbarSettings.h"
#include "core/WindowMRU.h"
#include "platform/Menu.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// The one object that owns every service, popup and taskbar of the running program: it creates
// them in a fixed order, starts them behind the crash-loop guard, switches each on or off from
// the settings, safe mode and accessibility trust, keeps one bar per display with its buttons
// current, turns what happens on the bars into actions, and stops everything on quit. Main
// thread only.
class AppCoordinator : public TaskbarBarOwner {
public:
    static constexpr double stableAfter = 30;
    static constexpr double relaunchDelay = 1.5;
    static constexpr double whatsNewDelay = 4;
    static constexpr double fitDelay = 0.2;
    static constexpr double rebuildDelay = 0.05;
    static constexpr double newWindowDelay = 0.3;
    static constexpr double quickLookInterval = 0.5;
    static constexpr double spaceRecheckDelays[2] = {0.12, 0.35};
    // The Start menu and the search do not open again this soon after they were hidden.
    static constexpr double reopenGuard = 0.25;
    static constexpr double messagingTimeout = 0.4;
    static constexpr double fitAfterGeometryEvent = 0.6;
    // Virtual key "N".
    static constexpr uint16_t newWindowKeyCode = 45;
    static constexpr const char* onboardingCompletedKey = "onboarding.completed";

    // Creates every eager service in order; shows and starts nothing. The diagnostics centre
    // and the factory outlive the coordinator.
    AppCoordinator(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ServiceFactorySeam& factory);
    ~AppCoordinator() override;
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
    std::optional<platform::MenuAppearance> menuAppearance() const override;

    // Bars: one per display that shows a taskbar.
    void rebuildBars();
    // Recomputes and publishes every bar's buttons.
    void refreshButtons();
    // Refreshes the buttons through the rebuild debouncer.
    void scheduleRebuild() override;
    // Room the start group, the search and the tray of a bar of that length are expected to
    // take before the bar measured them.
    static double estimatedFixedLength(const TaskbarSettings& settings, const TaskbarMetrics& metrics, double length);
    // The room a bar keeps for its start group, search and tray: from the measured widths when
    // the bar has both, else estimated.
    static double fixedLength(const TaskbarSettings& settings, const TaskbarMetrics& metrics, double length,
                              std::optional<double> startWidth, std::optional<double> trayWidth);
    // How many buttons of that width fit the room, 2 pt apart; at least one.
    static int64_t buttonCapacity(double room, double buttonWidth);
    void runningAppsChanged();
    void appDidActivate(const AppRegistry::Handle& app);
    bool isAppHidden(int32_t pid) const;
    std::optional<int32_t> frontmostPID() const;
    void windowsChanged();
    void windowListDidChange();
    void touchFocusedWindow();
    void scheduleFit(int32_t pid, const platform::AXUIElement& element);
    std::vector<TaskbarZone> taskbarZones() const;
    void applyFullScreenState();
    void displaysDidChange();
    // A keyboard move or size ended: the window's process is read again.
    void windowAdjusted(const platform::AXUIElement& element);
    void activeSpaceDidChange();
    void recheckAfterSpaceChange();
    void updateBarsForActiveSpace();
    // The usable frame of a display: its visible frame less a shown bar's band.
    Rect workArea(const DisplayArea& area) const;
    // The main display's main bar, else any bar; null without bars.
    TaskbarBarSeam* primaryBar() const;
    // The bars in the order of their display ids.
    std::vector<TaskbarBarSeam*> barControllers() const;

    // Activation and clicks.
    void activate(TaskbarBarSeam& bar, const HitTarget& target, uint64_t modifierFlags) override;
    void click(const TaskbarItem& item, TaskbarBarSeam& bar);
    // The menu of the buttons that did not fit the bar.
    void showOverflowMenu(TaskbarBarSeam& bar);
    void openNewWindow(const TaskbarItem& item) override;
    void focusNextWindow(const TaskbarItem& item);
    void postNewWindowShortcut(int32_t pid);
    // The item with its windows' focus and its active flag as they are now.
    TaskbarItem focusedWindow(const TaskbarItem& item);
    void closePopups() override;
    bool isAnyPopupVisible() override;
    void hideWindowList() override;

    // Quick Look: while tracking runs, the panel on screen is shown as a button of every bar.
    void setQuickLookTimer(bool on);
    void quickLookTick();

    // The window switcher's items: most recently used first, then front to back.
    std::vector<SwitcherItem> switcherItems();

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
    void closeQuickSettings();
    void refreshBar(TaskbarBarSeam& bar, const TaskbarSettings& settings, const std::vector<WindowRecord>& windows,
                    bool windowsAvailable, bool perDisplay);
    void perform(const TaskbarClickAction& action, const TaskbarItem& item, TaskbarBarSeam& bar);
    double uptime() const;
    std::shared_ptr<platform::WorkItem> after(double seconds, void (AppCoordinator::*action)());

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    ServiceFactorySeam& factory_;
    MemoryTrim memoryTrim_;
    IconCache icons_;
    std::unique_ptr<DockControlSeam> dock_;
    std::unique_ptr<BarFactory> barFactory_;

public:
    // Fields in the order they are created.
    SettingsStore store;
    std::unique_ptr<AccessibilityPermissionSeam> permission;
    DisplayCoordinator& displays;
    AppRegistry& apps;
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
    std::unique_ptr<QuickLookPanelSeam> quickLook;
    std::unique_ptr<StatusItemControllerSeam> statusItem;
    std::unique_ptr<WindowSwitcherSeam> switcher;
    std::unique_ptr<EdgeSnapWatcherSeam> edgeSnap;
    WindowMRU mru;
    // The Quick Look panel shown as a button, and its 0.5 s poll.
    std::optional<QuickLookPanel> quickLookPanel;
    std::shared_ptr<platform::Timer> quickLookTimer;
    // Shared objects the coordinator starts.
    std::unique_ptr<AppCatalogSeam> catalog;
    std::unique_ptr<MenuBarExtrasSeam> menuBarExtras;
    std::unique_ptr<ResourceMeterSeam> resourceMeter;
    std::unique_ptr<StartableSeam> dockBadges;
    std::unique_ptr<TrayStatusSeam> trayStatus;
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
