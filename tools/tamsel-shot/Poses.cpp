/*
 * Puts the program, run against a simulated Mac, into one named state and hands out the widgets
 * and frames its picture is cut from. stage() creates the program, prepare() writes settings and
 * simulated windows ahead of launch, and pose() then drives the running program through its
 * controllers or injected events, moving the simulated clock by hand. Menus, alerts and file
 * panels are noted by the simulation rather than drawn, so stage() builds them from the note
 * afterwards. A step that misses its expected state returns false, which ends as a null picture.
 * Staged owns the program and those widgets.
 */
#include "tools/tamsel-shot/Poses.h"

#include "app/program/Program.h"
#include "platform/sim/ScenarioChoice.h"

#include "app/arrangement/EdgeSnapWatcher.h"
#include "app/onboarding/views/OnboardingWidgets.h"
#include "app/taskbar/BarPlacement.h"
#include "core/ScreenGeometry.h"
#include "platform/sim/view/ScreenScene.h"
#include "app/onboarding/views/OnboardingWindow.h"
#include "app/onboarding/WhatsNewController.h"
#include "app/onboarding/views/WhatsNewWindow.h"
#include "app/settings/GeneralPage.h"
#include "app/settings/LayoutsPage.h"
#include "app/settings/WorkspacesPage.h"
#include "app/program/ScreenShot.h"
#include "app/settings/ProfilesPage.h"
#include "app/settings/RulesPage.h"
#include "app/settings/StartMenuPage.h"
#include "app/settings/views/SettingsPageView.h"
#include "app/settings/views/SettingsView.h"
#include "app/settings/views/SettingsWindow.h"
#include "app/start/SearchModel.h"
#include "app/start/StartMenuController.h"
#include "app/start/views/StartMenuPanel.h"
#include "app/taskbar/TaskbarBarFactory.h"
#include "app/taskbar/TamselPanel.h"
#include "app/taskmanager/TaskManagerController.h"
#include "app/taskmanager/views/TaskManagerWindow.h"
#include "app/tray/DockControl.h"
#include "app/tray/HiddenIconsPopup.h"
#include "app/tray/TrayStatus.h"
#include "app/tray/WeatherPopup.h"
#include "app/windows/WindowSwitcher.h"
#include "platform/host/FilePanelWindow.h"
#include "platform/host/QtAlerts.h"
#include "platform/host/QtMenus.h"
#include "platform/host/QtPanels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tamsel::shot {

// Lets Qt finish what the panels scheduled (layout, a frame animation) before they are grabbed.
void settle() {
    // This counts real time, not the simulated clock that program.mac.advance() moves. The limit
    // of 2000 ms below keeps a panel that goes on animating from holding the run forever; such a
    // panel is then grabbed as it stands.
    QElapsedTimer waited;
    waited.start();
    auto animating = [] {
        // Only a TamselPanel can say whether it is moving. Widgets of other types fail the cast
        // and count as still, so they do not prolong the wait.
        for (QWidget* w : shownPanels())
            if (auto* panel = dynamic_cast<TamselPanel*>(w); panel && panel->isAnimating()) return true;
        return false;
    };
    // The body runs before the test, so events already queued are handled once even when nothing
    // is animating. Each pass gives Qt up to 50 ms.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (animating() && waited.elapsed() < 2000);
}

namespace {

// After the edge a row may give the displays, the pose, whether the resource meter is on, the Task
// Manager tab and whether the taskbar is shown; what a row leaves out takes the default in Shot.
// The fields go by position, so a later one can be set only when those before it are written too,
// as the mac Task Manager rows do with false for the meter. The second string names the surface
// and may repeat: "bar" stands in five looks, each with its own file name.
const std::vector<Shot> all = {
    {"windows11-light.png", "bar", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom},
    {"windows11-dark.png", "bar", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom},
    {"windows10.png", "bar", TaskbarTheme::windows10, platform::ColorScheme::light, TaskbarEdge::bottom},
    {"windows7.png", "bar", TaskbarTheme::windows7, platform::ColorScheme::light, TaskbarEdge::bottom},
    {"windowsXP.png", "bar", TaskbarTheme::windowsXP, platform::ColorScheme::light, TaskbarEdge::bottom},
    {"edge-bottom.png", "edge-bottom", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom, DisplayMode::allDisplays},
    {"edge-top.png", "edge-top", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::top, DisplayMode::allDisplays},
    {"edge-left.png", "edge-left", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::left, DisplayMode::allDisplays},
    {"edge-right.png", "edge-right", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::right, DisplayMode::allDisplays},
    {"autohide.png", "autohide", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom, DisplayMode::mainOnly,
     Pose::autoHidden},
    {"keyboard-focus.png", "keyboard-focus", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::keyboardFocus},
    {"button-drag.png", "button-drag", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::buttonDrag},
    {"tray-meter.png", "tray-meter", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::still, true},
    {"window-list.png", "window-list", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::windowList},
    {"window-list-long-title.png", "window-list-long-title", TaskbarTheme::windows11, platform::ColorScheme::light,
     TaskbarEdge::bottom, DisplayMode::mainOnly, Pose::windowListLongTitle},
    {"window-list-thumbnails.png", "window-list-thumbnails", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::thumbnails},
    {"switcher.png", "switcher", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::switcher},
    {"switcher-thumbnails.png", "switcher-thumbnails", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::switcherThumbnails},
    {"task-manager.png", "task-manager-processes", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::still, false, TaskManagerTab::processes},
    {"task-manager-dark.png", "task-manager-performance", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::still, false, TaskManagerTab::performance},
    {"task-manager-flat.png", "task-manager-apps", TaskbarTheme::windows10, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::still, false, TaskManagerTab::apps},
    {"task-manager-glass.png", "task-manager-processes", TaskbarTheme::windows7, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::still, false, TaskManagerTab::processes},
    {"task-manager-classic.png", "task-manager-performance", TaskbarTheme::windowsXP, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::still, false, TaskManagerTab::performance},
    {"task-manager-mac-light.png", "task-manager-mac", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::still, false, TaskManagerTab::apps, false},
    {"task-manager-mac-dark.png", "task-manager-mac", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::still, false, TaskManagerTab::apps, false},
    {"snap-preview.png", "snap-preview", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::snapPreview},
    {"window-menu.png", "window-menu", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::allDisplays, Pose::windowMenu},
    {"taskbar-menu.png", "taskbar-menu", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::taskbarMenu},
    {"start-button-menu.png", "start-button-menu", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startButtonMenu},
    {"app-button-menu.png", "app-button-menu", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::appButtonMenu},
    {"app-button-menu-scrolled.png", "app-button-menu-scrolled", TaskbarTheme::windows11, platform::ColorScheme::light,
     TaskbarEdge::bottom, DisplayMode::mainOnly, Pose::appButtonMenuScrolled},
    {"app-button-menu-scrolled-dark.png", "app-button-menu-scrolled", TaskbarTheme::windows11, platform::ColorScheme::dark,
     TaskbarEdge::bottom, DisplayMode::mainOnly, Pose::appButtonMenuScrolled},
    {"search-light.png", "search", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::searchBox},
    {"search-dark.png", "search", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::searchBox},
    {"search-field.png", "search-field", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::searchField},
    {"start-menu-windows11-light.png", "start-menu", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startMenu},
    {"start-menu-windows11-dark.png", "start-menu", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startMenu},
    {"start-menu-windows10.png", "start-menu", TaskbarTheme::windows10, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startMenu},
    {"start-menu-windows7.png", "start-menu", TaskbarTheme::windows7, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startMenu},
    {"start-menu-windowsXP.png", "start-menu", TaskbarTheme::windowsXP, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startMenu},
    {"start-menu-search.png", "start-menu-search", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startMenuSearch},
    {"start-menu-all-apps.png", "start-menu-all-apps", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startMenuAllApps},
    {"start-menu-letters.png", "start-menu-letters", TaskbarTheme::windows10, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::startMenuLetters},
    {"quit-prompt.png", "quit-prompt", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::quitPrompt},
    {"hidden-icons-light.png", "hidden-icons", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::hiddenIcons},
    {"hidden-icons-dark.png", "hidden-icons", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::hiddenIcons},
    {"quick-settings-light.png", "quick-settings", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::quickSettings},
    {"quick-settings-dark.png", "quick-settings", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::quickSettings},
    {"weather-light.png", "weather", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::weather},
    {"weather-dark.png", "weather", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::weather},
    {"calendar-light.png", "calendar", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::calendar},
    {"calendar-dark.png", "calendar", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::calendar},
    {"workspace-save.png", "workspace-save", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::workspaceSave},
    {"restore-result.png", "restore-result", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::restoreResult},
    {"save-failed.png", "save-failed", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::saveFailed},
    {"settings-general.png", "settings-general", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsGeneral},
    {"settings-general-dark.png", "settings-general", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsGeneral},
    {"settings-login-error.png", "settings-login-error", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsLoginError},
    {"settings-alert.png", "settings-alert", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsAlert},
    {"settings-alert-dark.png", "settings-alert", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsAlert},
    {"settings-profiles.png", "settings-profiles", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsProfiles},
    {"settings-profiles-editor.png", "settings-profiles-editor", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsProfileEditor},
    {"settings-taskbar.png", "settings-taskbar", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsTaskbar},
    {"settings-taskbar-end.png", "settings-taskbar-end", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsTaskbarEnd},
    {"settings-layouts.png", "settings-layouts", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsLayouts},
    {"settings-layouts-editor.png", "settings-layouts-editor", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsLayoutsEditor},
    {"settings-workspaces.png", "settings-workspaces", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsWorkspaces},
    {"settings-rules.png", "settings-rules", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsRules},
    {"settings-rules-editor.png", "settings-rules-editor", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsRuleEditor},
    {"settings-startMenu.png", "settings-startMenu", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsStartMenu},
    {"open-panel.png", "open-panel", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::openPanel},
    {"settings-theme.png", "settings-theme", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsTheme},
    {"settings-theme-dark.png", "settings-theme", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsTheme},
    {"settings-shortcuts.png", "settings-shortcuts", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsShortcuts},
    {"settings-advanced.png", "settings-advanced", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::settingsAdvanced},
    {"status-menu.png", "status-menu", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::statusMenu, true, std::nullopt, false},
    {"onboarding-theme.png", "onboarding-theme", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::onboardingTheme},
    {"onboarding-theme-dark.png", "onboarding-theme", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::onboardingTheme},
    {"onboarding-layout.png", "onboarding-layout", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::onboardingLayout},
    {"onboarding-dock.png", "onboarding-dock", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::onboardingDock},
    {"onboarding-permission.png", "onboarding-permission", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::onboardingPermission},
    {"whats-new.png", "whats-new", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::whatsNew},
    {"whats-new-dark.png", "whats-new", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom,
     DisplayMode::mainOnly, Pose::whatsNew},
};

// prepare() leaves the "onboarding completed" key unset for these poses, which is what lets the
// first-run window open at launch. A further onboarding pose has to be added here, or pose() will
// find no open window to step through.
bool isOnboardingPose(Pose pose) {
    return pose == Pose::onboardingTheme || pose == Pose::onboardingLayout || pose == Pose::onboardingDock ||
           pose == Pose::onboardingPermission;
}

// The menu-bar items of the built-in scenario that every picture's tray shows pinned.
const std::vector<std::string> pinnedExtras = {"com.example.cloudsync|cloudsync.status", "com.example.clipper|0"};

// The windows the window-list poses add before the program starts: Safari gets a fourth one,
// Finder six more.
void openPoseWindows(sim::SimMac& mac, Pose pose) {
    // The offset moves a window right and down by the same amount, so that it does not lie exactly
    // over its neighbours: with 40 the frame starts at 200, 160 and keeps its size of 760 by 520.
    auto open = [&mac](int32_t pid, const std::string& title, double offset) {
        // A scenario without this process is not an error here. The window is simply not opened,
        // and the pose fails later when pose() compares the window count.
        if (!mac.desktop.app(pid)) return;  // another scenario
        sim::SimWindow w;
        w.title = title;
        w.frame = {160 + offset, 120 + offset, 760, 520};
        mac.desktop.openWindow(pid, w);
    };
    // The numbers opened here are tied to the ones pose() expects: one more for Safari makes 4,
    // two make 5, six for Finder make 8, and 59 for Notes make 60. Change both places together.
    if (pose == Pose::windowList) {
        open(601, "Release Notes", 40);
    } else if (pose == Pose::windowListLongTitle) {
        // The phrase is 43 characters long, so the loop stops after 466 rounds at 20038
        // characters, and substr() cuts that back to exactly 20000. The text is plain ASCII, so
        // the cut cannot split a character. With " (end)" the title has 20006 characters.
        std::string longTitle;
        while (longTitle.size() < 20000) longTitle += "A very long page title that goes on and on ";
        open(601, longTitle.substr(0, 20000) + " (end)", 40);
        // Each letter under a stack of forty combining marks.
        std::string stacked;
        // Even rounds add U+0489 and odd ones U+0336, giving 20 of each after every letter. The
        // list in tests/surfaces/Tolerated.cpp spells the start of this title with the same pairs
        // in the same order, so a change of letters, marks or their count has to be made there as
        // well.
        for (const char* letter : {"Z", "a", "l", "g", "o"}) {
            stacked += letter;
            for (int i = 0; i < 40; ++i) stacked += i % 2 ? "\u0336" : "\u0489";
        }
        open(601, stacked + " marks", 64);
    } else if (pose == Pose::appButtonMenuScrolled) {
        // The count starts at 1 and ends at 59, as Notes is expected to bring one window of its
        // own. The offset wraps after twenty windows: n = 19 gives 76 and n = 20 gives 0 again,
        // which keeps the row of frames from wandering off the display.
        for (int n = 1; n < 60; ++n) open(655, "Meeting notes " + std::to_string(n), 4 * (n % 20));
    } else if (pose == Pose::thumbnails) {
        const char* folders[] = {"Documents", "Desktop", "Applications", "Pictures", "Projects", "Tamsel"};
        double offset = 0;
        // The offset grows before it is passed, so the first folder opens at 24 and the sixth at
        // 144, and none lies on the unshifted frame.
        for (const char* folder : folders) open(520, folder, offset += 24);
    }
}

// Opens the window list of the application's button in click mode, so the pointer cannot
// close it.
bool showWindowList(Program& program, TaskbarBarSeam& bar, const std::string& bundleID, size_t windows) {
    // A launcher of the same application is passed over, because the list belongs to the button
    // that stands for running windows. prepare() switches grouping by application on for the poses
    // that come here, so one button holds all the windows counted below.
    for (const TaskbarItem& item : bar.items()) {
        if (item.bundleID != bundleID || item.kind != TaskbarItem::Kind::app) continue;
        const auto anchor = bar.screenFrame(HitTarget::item(item.id));
        // A wrong window count ends the search at once instead of trying the next item. It shows
        // that the scenario differs or that the bar has not taken in all the windows, and a list
        // opened then would show the wrong rows.
        if (!anchor || item.windows.size() != windows) return false;
        program.delegate.coordinator.popups().windowList().show(item, bar, true, *anchor);
        return true;
    }
    return false;
}

// Opens the search from the bar's search control and types "not": an application, a settings
// pane, a document and the web answer it.
bool showSearch(Program& program, TaskbarBarSeam& bar) {
    AppCoordinator& coordinator = program.delegate.coordinator;
    coordinator.activate(bar, HitTarget::plain(HitTarget::Kind::search), 0);
    // Checked before anything is typed: setting the query on the model would yield rows even with
    // the popup closed, and the picture would lack its subject.
    if (!coordinator.popups().search().isVisible()) return false;
    auto* model = dynamic_cast<SearchModel*>(&coordinator.services().searchModel());
    if (!model) return false;
    model->setQuery("not");
    // The document query starts once typing pauses and answers when Spotlight has gathered.
    program.mac.advance(1);
    // A set, so several rows of one kind count once. The test below asks for exactly four kinds,
    // which means that a missing one fails the shot and so does an additional fifth.
    std::set<SearchHistoryEntry::Kind> kinds;
    for (const SearchResult& row : model->visibleRows()) kinds.insert(row.kind);
    return kinds.size() == 4;
}

// What a first run puts into Start for its pictures: eight pins, an open group, a collapsed one
// and recent applications.
void fillStart(SettingsStore& store) {
    // The lambda takes the name before the path, while PinnedApp is filled with the path before
    // the name. Both are strings, so the compiler would not notice a swap.
    auto pin = [](const char* bundleID, const char* name, const char* path) { return PinnedApp{bundleID, path, name}; };
    store.setStartPins({pin("com.apple.Safari", "Safari", "/Applications/Safari.app"),
                        pin("com.apple.mail", "Mail", "/System/Applications/Mail.app"),
                        pin("com.apple.iCal", "Calendar", "/System/Applications/Calendar.app"),
                        pin("com.apple.Notes", "Notes", "/System/Applications/Notes.app"),
                        pin("com.apple.Photos", "Photos", "/System/Applications/Photos.app"),
                        pin("com.apple.Music", "Music", "/System/Applications/Music.app"),
                        pin("com.apple.AppStore", "App Store", "/System/Applications/App Store.app"),
                        pin("com.apple.systempreferences", "System Settings", "/System/Applications/System Settings.app")});
    // A group is born with one application and the others are added to its id. When the store
    // gives no id the group is left out and the filling goes on.
    if (const auto work = store.newStartGroup(pin("com.apple.TextEdit", "TextEdit", "/System/Applications/TextEdit.app"))) {
        store.renameStartGroup(*work, "Work");
        store.addAppToStartGroup(pin("com.apple.Preview", "Preview", "/System/Applications/Preview.app"), *work);
        store.addAppToStartGroup(pin("com.apple.calculator", "Calculator", "/System/Applications/Calculator.app"), *work);
    }
    // This group ends with two members and is closed. The "2" it then shows as its member count is
    // the text listed for "start-menu" in tests/surfaces/Tolerated.cpp, so another member here
    // would need another entry there.
    if (const auto tools = store.newStartGroup(pin("com.apple.Terminal", "Terminal", "/System/Applications/Utilities/Terminal.app"))) {
        store.renameStartGroup(*tools, "Utilities");
        store.addAppToStartGroup(
            pin("com.apple.ActivityMonitor", "Activity Monitor", "/System/Applications/Utilities/Activity Monitor.app"),
            *tools);
        // Collapsed last, once both applications are in, so the count stands for the finished
        // group.
        store.setStartGroupCollapsed(*tools, true);
    }
    store.setRecentApps({"com.apple.Safari", "com.apple.Terminal", "com.apple.mail", "com.apple.MobileSMS",
                         "com.apple.Notes", "com.apple.Music"});
}

// Opens the Start menu from the bar's Start button on its pinned page, its "All apps" page or
// its letter grid, or types "cal" into it: Calculator and Calendar answer.
bool showStartMenu(Program& program, TaskbarBarSeam& bar, Pose pose) {
    AppCoordinator& coordinator = program.delegate.coordinator;
    // The store is filled before the menu is opened, so the menu is opened on the pins, groups and
    // recent applications that the picture is to show.
    fillStart(coordinator.store());
    auto* menu = dynamic_cast<StartMenuController*>(&coordinator.popups().startMenu());
    // The grid switch and the letter grid are reached only through the real panel. With another
    // kind of surface behind the seam the cast gives null, and the shot fails here instead of
    // posing something that cannot be checked.
    auto* panel = menu ? dynamic_cast<StartMenuPanel*>(&menu->surface()) : nullptr;
    if (!panel) return false;
    // Set for all four Start poses, to false in three of them, and before the menu opens, so it
    // comes up on the right page.
    panel->root().setShowsLetterGrid(pose == Pose::startMenuLetters);
    coordinator.activate(bar, HitTarget::plain(HitTarget::Kind::start), 0);
    if (!menu->isVisible()) return false;
    if (pose == Pose::startMenuAllApps) menu->model().showAllApps.set(true);
    // The field takes the keyboard on the next turn.
    program.mac.advance(0.1);
    if (pose == Pose::startMenuLetters) return panel->root().letterGrid() && panel->root().letterGrid()->isVisible();
    // The pinned and "All apps" poses end here. Their one remaining condition is an empty query,
    // since any text in the field would put search results in place of the page.
    if (pose != Pose::startMenuSearch) return menu->model().query().empty();
    menu->model().setQuery("cal");
    // The results are read only after a simulated second, which gives the search time to answer.
    // "Calendar" among the rows is enough for success; its place and the other rows are not
    // checked.
    program.mac.advance(1);
    const auto rows = menu->model().search().visibleRows();
    return std::any_of(rows.begin(), rows.end(), [](const SearchResult& row) { return row.title == "Calendar"; });
}

// The Window rules page with three rules and the message of "Apply Now" on the one switched
// off; with `editor`, the last is open in the editor on a custom frame of a display not
// connected, the page scrolled down to it.
bool showRules(Program& program, bool editor) {
    AppCoordinator& coordinator = program.delegate.coordinator;
    WindowRuleServiceSeam& rules = coordinator.services().rules();
    // Fields not passed in keep the defaults of WindowRule, so the Safari rule is saved with
    // nothing but its id, application and frame, while the other two are changed further below.
    auto make = [](const char* bundleID, const char* name, NormalizedRect frame) {
        WindowRule rule;
        rule.id = Uuid::random();
        rule.bundleID = bundleID;
        rule.appName = name;
        rule.frame = frame;
        return rule;
    };
    // The frames are fractions of a display's area. Safari takes the left half, Mail starts at two
    // thirds and takes the last third, and Notes covers 0.25 to 0.75 across and 0.1 to 0.85 down.
    WindowRule safari = make("com.apple.Safari", "Safari", NormalizedRect(0, 0, 0.5, 1));
    WindowRule mail = make("com.apple.mail", "Mail", NormalizedRect(2.0 / 3, 0, 1.0 / 3, 1));
    mail.titleContains = "Inbox";
    mail.displayChoice = WindowRule::DisplayChoice::main;
    mail.applyOnDisplayChange = true;
    mail.isEnabled = false;
    WindowRule notes = make("com.apple.Notes", "Notes", NormalizedRect(0.25, 0.1, 0.5, 0.75));
    notes.displayChoice = WindowRule::DisplayChoice::specific;
    notes.display = DisplayHint{"PROJECTOR", "Projector", false};
    // The locals are used again after saving, Mail for applyNow() and Notes for edit(). Set any
    // further field above this loop, or the page would be handed a rule that differs from the
    // saved one.
    for (const auto& rule : {safari, mail, notes}) rules.save(rule);
    coordinator.openSettings(SettingsTab::rules);
    auto* window = dynamic_cast<SettingsWindow*>(&coordinator.services().settingsWindow());
    if (!window || !window->view()) return false;
    auto* page = dynamic_cast<RulesPage*>(window->view()->pageView().page());
    if (!page) return false;
    page->applyNow(mail);
    if (!page->message()) return false;
    if (!editor) return true;
    page->edit(notes);
    const auto& cards = window->view()->pageView().cards();
    // The open editor is expected as a second card. Without this check, the scroll below would go
    // to the list's own card and the picture would show no editor.
    if (cards.size() != 2) return false;
    // Leaves 12 pixels free above the card: a card at y 400 gives a scroll value of 388.
    // QScrollBar limits the value to its range, so a card near the end of the page simply leaves
    // the page at its end.
    window->view()->detail().verticalScrollBar()->setValue(cards.back()->y() - 12);
    return true;
}

// The Profiles page with three profiles, the first in use and chosen as the fallback; with
// `editor`, the third is open in the editor and the page scrolled down to it.
bool showProfiles(Program& program, bool editor) {
    AppCoordinator& coordinator = program.delegate.coordinator;
    ProfileServiceSeam& profiles = coordinator.services().profiles();
    WorkspaceEngineSeam& workspaces = coordinator.services().workspaces();
    // Captured and added first, because the "Presenting" profile refers to this workspace by its
    // id.
    WorkspaceSnapshot desk = workspaces.capture("Desk");
    workspaces.add(desk);
    // The fallback is the settings in use, so a check while the picture waits changes nothing.
    TaskbarProfile office;
    office.id = Uuid::random();
    office.name = "Office";
    office.settings = ProfileSettings(coordinator.store().settings());
    TaskbarProfile travel;
    travel.id = Uuid::random();
    travel.name = "Travel";
    travel.settings.autoHide = true;
    travel.settings.size = TaskbarSize::small;
    TaskbarProfile presenting;
    presenting.id = Uuid::random();
    presenting.name = "Presenting";
    presenting.settings.theme = TaskbarTheme::windows10;
    presenting.settings.edge = TaskbarEdge::top;
    presenting.settings.displayMode = DisplayMode::allDisplays;
    presenting.pinned = coordinator.store().pinned();
    presenting.workspaceID = desk.id;
    presenting.autoSwitch = true;
    // A display that is not connected, so the profile never switches in while the picture waits.
    presenting.trigger.display = DisplayHint{"PROJECTOR", "Projector", false};
    // Read as minutes from midnight, 540 is 9:00 and 1080 is 18:00.
    presenting.trigger.hours = MinuteRange(540, 1080);
    for (const auto& profile : {office, travel, presenting}) profiles.save(profile);
    // The whole configuration is read, changed and set back, so its other fields stay as they were
    // and both ids arrive in a single change. It comes after the profiles are saved, when the ids
    // already name existing ones.
    ProfileConfig config = profiles.config.get();
    config.activeID = office.id;
    config.fallbackID = office.id;
    profiles.config.set(config);
    coordinator.openSettings(SettingsTab::profiles);
    auto* window = dynamic_cast<SettingsWindow*>(&coordinator.services().settingsWindow());
    if (!window || !window->view()) return false;
    auto* page = dynamic_cast<ProfilesPage*>(window->view()->pageView().page());
    // The page has two cards while no editor is open, and the editor makes a third. The two counts
    // in this function therefore belong together: a card added to the page changes both.
    if (!page || page->content().cards.size() != 2) return false;
    if (!editor) return true;
    page->edit(presenting);
    const auto& cards = window->view()->pageView().cards();
    if (cards.size() != 3) return false;
    window->view()->detail().verticalScrollBar()->setValue(cards.back()->y() - 12);
    return true;
}

// The settings window's page view, once the window is open.
SettingsView* shownSettings(AppCoordinator& coordinator) {
    // Null covers three cases: another class behind the seam, a window that is not open, and an
    // open window without a view. The callers treat them alike, as a failed pose.
    auto* window = dynamic_cast<SettingsWindow*>(&coordinator.services().settingsWindow());
    return window && window->isOpen() ? window->view() : nullptr;
}

// Two user layouts; for the editor, the three-column one opened and the page scrolled to it.
bool showLayoutsPage(Program& program, bool editor) {
    AppCoordinator& coordinator = program.delegate.coordinator;
    // Each inner pair stands for one column, so "Desk" has two columns and "Three panes" has
    // three. The ids are fixed texts instead of random ones, and edit() below gets the same object
    // that was saved.
    const LayoutTemplate desk{"8C0F4D1E-2B7A-4F3C-9D61-5E2A7B8C9D01", "Desk", {{2, 1}, {1, 2}}, false};
    const LayoutTemplate panes{"3A9E6B2C-7D14-4E85-A0F3-1B2C3D4E5F60", "Three panes", {{1, 2}, {2, 1}, {1, 3}}, false};
    coordinator.services().layouts().save(desk);
    coordinator.services().layouts().save(panes);
    coordinator.openSettings(SettingsTab::layouts);
    SettingsView* view = shownSettings(coordinator);
    if (!view) return false;
    auto* page = dynamic_cast<LayoutsPage*>(view->pageView().page());
    if (!page) return false;
    if (editor) {
        page->edit(panes);
        const auto& cards = view->pageView().cards();
        if (cards.size() != 2) return false;
        view->detail().verticalScrollBar()->setValue(cards.back()->y() - 12);
        return true;
    }
    // A single card means that no editor is open. With an editor the count must be 2, as tested
    // above.
    return page->content().cards.size() == 1;
}

// Three workspaces of the desktop's windows, the second with its name field open.
bool showWorkspacesPage(Program& program) {
    AppCoordinator& coordinator = program.delegate.coordinator;
    WorkspaceEngineSeam& engine = coordinator.services().workspaces();
    // Saved an hour apart, the last an hour ago: the dates are set, not waited for, as hours of
    // the simulated Mac's timers would cost the picture most of its time.
    const char* names[] = {"Writing", "Mail and calendar", "Research"};
    // The factor 3 - i makes the first workspace the oldest: "Writing" goes back 10800 s, "Mail
    // and calendar" 7200 s and "Research" 3600 s. The date is changed on the snapshot before the
    // engine receives it.
    for (int i = 0; i < 3; ++i) {
        WorkspaceSnapshot snapshot = engine.capture(names[i]);
        snapshot.createdAt = snapshot.createdAt.addingTimeInterval(-3600.0 * (3 - i));
        engine.add(std::move(snapshot));
    }
    coordinator.openSettings(SettingsTab::workspaces);
    SettingsView* view = shownSettings(coordinator);
    if (!view) return false;
    auto* page = dynamic_cast<WorkspacesPage*>(view->pageView().page());
    // Three workspaces must be there before at(1) may be asked for, and the first must hold
    // windows, since a workspace captured from an empty desktop would make a poor picture.
    if (!page || engine.snapshots->size() != 3 || engine.snapshots->front().windows.empty()) return false;
    page->startRename(engine.snapshots->at(1));
    // The name is set through the page instead of typed into the field, and the signal below tells
    // the page's listeners, so the field is drawn with the shortened text.
    page->setNewName("Mail and cal");
    page->changed.emit();
    return page->renaming.has_value();
}

// Puts the main bar into the shot's pose; false when it cannot.
bool pose(Program& program, Pose pose) {
    // Handled ahead of the bar lookup, because the status item's shot runs with the taskbar
    // switched off. It would otherwise be turned away below for having no bar.
    if (pose == Pose::statusMenu) {
        // The status item stands in for the bar; a click on it opens its menu.
        sim::SimMac& mac = program.mac.mac();
        const auto items = mac.desktop.statusItems();
        // The item is taken by position, so there must be exactly one, and it must have a frame,
        // as the click goes to the middle of that frame.
        if (items.size() != 1 || !items[0].frame) return false;
        mac.events.click({items[0].frame->midX(), items[0].frame->midY()});
        program.mac.advance(0.5);
        return !mac.menus.shown.empty() && mac.menus.shown.back().menu.find({"Show the Taskbar"});
    }
    auto* seam = program.delegate.coordinator.bars().primaryBar();
    auto* bar = dynamic_cast<TaskbarBar*>(seam);
    // Without a bar only the still pose counts as reached. The mac Task Manager shots depend on
    // this: they switch the taskbar off, pass here, and prepare() then opens their window.
    if (!bar) return pose == Pose::still;
    TaskbarBarController& c = bar->controller();
    // Gives the middle of a part of the bar in the bar's own coordinates, as the controller's
    // pointer and menu calls take them. A part that the bar does not show has no frame, and the
    // empty result makes the pose fail.
    auto centre = [&](const HitTarget& target) -> std::optional<Point> {
        const auto it = c.model.frames.find(target);
        if (it == c.model.frames.end()) return std::nullopt;
        return Point{it->second.midX(), it->second.midY()};
    };
    auto& windowList = program.delegate.coordinator.popups().windowList();
    // A right click on a part of the bar; true when the menu noted holds an item so titled.
    auto rightClick = [&](const HitTarget& target, std::vector<std::string_view> holding) {
        const auto at = centre(target);
        if (!at) return false;
        sim::SimMac& mac = program.mac.mac();
        // The count is taken before the click, so a menu noted earlier cannot be mistaken for the
        // one this click was meant to open.
        const size_t before = mac.menus.shown.size();
        c.showContextMenu(*at);
        return mac.menus.shown.size() > before && mac.menus.shown.back().menu.find(holding);
    };
    // There is no default case, so a compiler that checks enum switches can name a new Pose that
    // was forgotten here. A value without a case falls through to the false at the end of the
    // function.
    switch (pose) {
        case Pose::still: return true;
        case Pose::taskbarMenu: return rightClick(HitTarget::plain(HitTarget::Kind::clock), {"Lock the taskbar"});
        case Pose::startButtonMenu: return rightClick(HitTarget::plain(HitTarget::Kind::start), {"File manager"});
        case Pose::appButtonMenu: {
            const auto& items = c.model.items.get();
            const auto safari = std::find_if(items.begin(), items.end(), [](const TaskbarItem& item) {
                return item.bundleID == "com.apple.Safari" && !item.windows.empty();
            });
            if (safari == items.end()) return false;
            // The target is made from the item's id and kept as a value. The clock moves on
            // several times before it is used for the click, and the bar may replace its items
            // meanwhile, so the iterator is not touched again.
            const HitTarget target = HitTarget::item(safari->id);
            // A file pinned to its jump list, as the user would from the menu.
            const std::string shortcuts = program.mac.mac().files.homeDirectory() + "/Downloads/Safari Shortcuts.html";
            program.delegate.coordinator.services().jumpLists().changeData(
                [&](JumpListData& data) { data.pin(shortcuts, "com.apple.Safari"); });
            // Resting on the button reads the Dock menu ahead and looks for recent documents.
            program.delegate.coordinator.hoverChanged(*seam, target);
            program.mac.advance(1.5);
            // The pointer leaves and the list that resting may have opened is hidden, so the right
            // click starts from a bar at rest and the menu stands alone in the picture.
            program.delegate.coordinator.hoverChanged(*seam, std::nullopt);
            windowList.hide();
            program.mac.advance(0.5);
            return rightClick(target, {"New Private Window"});
        }
        case Pose::appButtonMenuScrolled: {
            const auto& items = c.model.items.get();
            const auto notes = std::find_if(items.begin(), items.end(), [](const TaskbarItem& item) {
                // All 60 windows must sit in one button. The same number appears in the menu title
                // asked for below, which proves that the menu was built for the full group.
                return item.bundleID == "com.apple.Notes" && item.windows.size() == 60;
            });
            return notes != items.end() && rightClick(HitTarget::item(notes->id), {"Close all 60 windows"});
        }
        case Pose::windowList:
        case Pose::windowListLongTitle:
            // Screen recording withdrawn while the program runs: the list offers to allow it, and
            // the tray keeps the pictures of its items taken before.
            program.mac.mac().screenCapture.setAllowed(false);
            // The window count tells the two poses apart: Safari has 4 windows with the added
            // "Release Notes", and 5 with the long and the stacked title.
            if (!showWindowList(program, *seam, "com.apple.Safari", pose == Pose::windowList ? 4 : 5)) return false;
            program.mac.advance(0.5);
            return windowList.model().hint == WindowListModel::ThumbnailHint::needsPermission;
        case Pose::thumbnails: {
            if (!showWindowList(program, *seam, "com.apple.finder", 8)) return false;
            program.mac.advance(1.5);
            WindowListModel& model = windowList.model();
            // The list must show pictures and have received at least one. If it fell back to plain
            // titles, the card changed below would not be drawn as a card at all.
            if (model.mode != WindowListModel::Mode::thumbnails || model.thumbnails.empty()) return false;
            // One card as a private application's window shows.
            const std::string kept = model.item->windows[2].id;
            model.thumbnails.erase(kept);
            model.privateWindowIDs.insert(kept);
            windowList.place();
            return true;
        }
        case Pose::switcher:
        case Pose::switcherThumbnails: {
            // Option goes down and stays; Tab selects the window used before the front one.
            auto& events = program.mac.mac().events;
            platform::Event option;
            option.type = platform::EventType::flagsChanged;
            option.keyCode = 58;
            option.flags = platform::EventFlag::option | platform::EventFlag::deviceLeftOption;
            events.inject(option);
            // Tab is sent with the flags of the held Option key, which makes it the switcher's
            // shortcut and not a plain Tab. No event releases Option afterwards, so the switcher
            // is still open when the picture is taken.
            events.inject(platform::Event::keyboard(48, true, option.flags));
            program.mac.advance(1.5);
            auto* switcher = dynamic_cast<WindowSwitcher*>(&program.delegate.coordinator.services().switcher());
            if (!switcher || !switcher->isActive() || !switcher->surface().isVisible()) return false;
            // Selected is an index from 0, so 1 is the second window, one step on from the front
            // one. At least three windows are required, so that the picture shows others beside
            // the selected one.
            if (switcher->model().items.size() < 3 || switcher->model().selected != 1) return false;
            // The two poses differ in one setting: prepare() turns the preview thumbnails off for
            // the first. The second also waits for a real result, as an empty set of thumbnails
            // fails it.
            return pose == Pose::switcher ? !switcher->model().showsThumbnails : !switcher->model().thumbnails.empty();
        }
        case Pose::snapPreview: {
            // The front window is taken by its title bar and dragged to the left edge of the
            // main display, the button still held.
            sim::SimMac& mac = program.mac.mac();
            const auto windows = mac.desktop.windows(mac.desktop.frontmostPID());
            if (windows.empty()) return false;
            const Rect frame = windows.front().frame;
            const Rect screen = c.display.area.frame;
            // Each event is followed by 0.05 s of simulated time, so the program handles the
            // press, the first move and the jump to the edge as separate steps of one drag.
            auto mouse = [&](platform::EventType type, Point at) {
                platform::Event event;
                event.type = type;
                event.location = at;
                mac.events.inject(event);
                program.mac.advance(0.05);
            };
            mouse(platform::EventType::leftMouseDown, {frame.midX(), frame.minY() + 10});
            // A short move first, 40 pt left and 20 pt down from the press, makes this a drag
            // before the pointer arrives at the edge. The next event goes to 1 pt inside the
            // display's left side, halfway down, where the left half is offered.
            mouse(platform::EventType::leftMouseDragged, {frame.midX() - 40, frame.minY() + 30});
            mouse(platform::EventType::leftMouseDragged, {screen.minX() + 1, screen.midY()});
            auto* watcher = dynamic_cast<EdgeSnapWatcher*>(&program.delegate.coordinator.services().edgeSnap());
            // The zone must be the left half and lie on the bar's own display. With several
            // displays, a zone on a neighbour would otherwise pass, and the preview would be in
            // the wrong place.
            return watcher && watcher->zone() && watcher->zone()->target == SnapTarget::leftHalf &&
                   watcher->zone()->display.area.id == c.display.area.id;
        }
        case Pose::windowMenu: {
            // A right click 10 pt below the top of the front standard window of another application.
            sim::SimMac& mac = program.mac.mac();
            const int32_t self = mac.processInfo.processIdentifier();
            for (const sim::SimWindow& w : mac.desktop.allWindows()) {
                // Leaves out the program's own windows, those on other layers, those that are not
                // standard windows and those off screen. The first that remains gets the click and
                // ends the loop; when none remains no click is sent, and the pose fails for lack
                // of a menu.
                if (w.pid == self || w.layer != 0 || w.subrole != "AXStandardWindow" || !mac.desktop.isOnScreen(w)) continue;
                platform::Event down;
                down.type = platform::EventType::rightMouseDown;
                down.location = {w.frame.midX(), w.frame.minY() + 10};
                down.buttonNumber = 1;
                // The release is a copy of the press with another type, so place and button number
                // agree and the two make one click.
                platform::Event up = down;
                up.type = platform::EventType::rightMouseUp;
                mac.events.inject(down);
                mac.events.inject(up);
                break;
            }
            program.mac.advance(0.5);
            if (mac.menus.shown.empty()) return false;
            const platform::MenuItem* maximize = mac.menus.shown.back().menu.find({"Maximize"});
            return maximize && maximize->boldTitle && mac.menus.shown.back().menu.find({"Move to Display"});
        }
        case Pose::searchBox:
        case Pose::searchField: return showSearch(program, *seam);
        case Pose::startMenu:
        case Pose::startMenuSearch:
        case Pose::startMenuAllApps:
        case Pose::startMenuLetters: return showStartMenu(program, *seam, pose);
        case Pose::quitPrompt: {
            auto* dock = dynamic_cast<DockControl*>(&program.delegate.coordinator.services().dock());
            if (!dock) return false;
            // The Dock is changed first, so that quitting has a changed Dock to ask about. The
            // simulated second lets the change take effect before the quit.
            DockManager::dockSetChoice(dock->dock(), DockChoice::autoHide);
            program.mac.advance(1);
            sim::SimMac& mac = program.mac.mac();
            // Answers are queued before the call that shows the alert. Off screen an alert is
            // answered at once, so a reply given after quitFromMenu() would come too late.
            mac.alerts.answer(1);  // Keep as They Are
            program.delegate.quitFromMenu();
            return !mac.alerts.shown.empty() && mac.alerts.shown.back().showsSuppressionButton;
        }
        case Pose::hiddenIcons: {
            AppCoordinator& coordinator = program.delegate.coordinator;
            coordinator.activate(*seam, HitTarget::plain(HitTarget::Kind::hiddenIcons), 0);
            // The forced read and its pictures come back.
            program.mac.advance(1);
            auto* popup = dynamic_cast<HiddenIconsPopup*>(&coordinator.popups().hiddenIcons());
            if (!popup || !popup->isVisible()) return false;
            // Placed again for what the read brought.
            popup->close();
            coordinator.activate(*seam, HitTarget::plain(HitTarget::Kind::hiddenIcons), 0);
            // The second opening must hold seven entries. Another scenario, or a read that brought
            // fewer items, fails the shot here instead of giving a popup with gaps.
            return popup->isVisible() && popup->entries().size() == 7;
        }
        case Pose::quickSettings:
            program.delegate.coordinator.activate(*seam, HitTarget::plain(HitTarget::Kind::quickSettings), 0);
            // An open popup is not enough: the battery's state must have been read too, or the
            // picture would lack that part.
            return program.delegate.coordinator.popups().quickSettings().isVisible() &&
                   program.factory.trayStatus().battery().has_value();
        case Pose::calendar:
            program.delegate.coordinator.activate(*seam, HitTarget::plain(HitTarget::Kind::clock), 0);
            return program.delegate.coordinator.popups().calendar().isVisible();
        case Pose::weather: {
            AppCoordinator& coordinator = program.delegate.coordinator;
            program.mac.advance(1);  // the first report comes in
            // The report must have come before the popup is opened, otherwise the picture could
            // show the popup waiting or with an error.
            if (coordinator.services().weather().status().kind != TaskbarWeatherStatus::Kind::ready) return false;
            coordinator.activate(*seam, HitTarget::plain(HitTarget::Kind::weather), 0);
            // The attribution mark's picture comes from the simulated Mac's web.
            program.mac.advance(1);
            auto* popup = dynamic_cast<WeatherPopup*>(&coordinator.popups().weather());
            return popup && popup->isVisible() && popup->mark().phase() == RemoteImage::Phase::loaded;
        }
        case Pose::statusMenu: return false;  // posed above, without a bar
        case Pose::workspaceSave:
        case Pose::restoreResult: {
            // Off screen the alert is noted and dismissed; it is drawn afterwards from the note.
            sim::SimMac& mac = program.mac.mac();
            mac.alerts.answer(1);
            ArrangementMenus& arrangement = program.delegate.coordinator.arrangement();
            if (pose == Pose::workspaceSave) {
                arrangement.saveWorkspaceDialog();
                return !mac.alerts.shown.empty() && mac.alerts.shown.back().accessoryText == "Workspace 1";
            }
            // The figures are made up for the message, and no workspace is restored: 2 of 3
            // windows placed, with Notes named and an empty snapshot. The check below reads the
            // same two numbers in the title.
            arrangement.showWorkspaceRestoreResult(2, 3, {"Notes"}, 0, WorkspaceSnapshot{});
            return !mac.alerts.shown.empty() && mac.alerts.shown.back().messageText == "Placed 2 of 3 windows";
        }
        case Pose::saveFailed: {
            sim::SimMac& mac = program.mac.mac();
            // Writes to the program's own folder are refused before the dialog opens, so the save
            // it starts is bound to fail. The folder's path is taken as present without a test,
            // which the simulated files have to provide.
            mac.files.refuseWrites(*mac.files.applicationSupportDirectory() + "/Tamsel");
            // Two alerts follow each other, so two answers are queued in that order: the first
            // accepts the dialog with the name "Desk", the second closes the message about the
            // failed save. The message is then the last alert noted.
            mac.alerts.answer(0, false, "Desk");  // Save
            mac.alerts.answer(0);
            program.delegate.coordinator.arrangement().saveWorkspaceDialog();
            program.mac.advance(0.1);
            return !mac.alerts.shown.empty() &&
                   mac.alerts.shown.back().messageText == "Tamsel could not save “workspaces.json”";
        }
        case Pose::onboardingTheme:
        case Pose::onboardingLayout:
        case Pose::onboardingDock:
        case Pose::onboardingPermission: {
            auto* window = dynamic_cast<OnboardingWindow*>(&program.delegate.coordinator.services().onboardingWindow());
            if (!window || !window->isOpen() || !window->view()) return false;
            // The number of presses on Next is also the number of the page to be reached, 0 for
            // the theme up to 3 for the permission. The comparison at the end catches a page that
            // refused to go on, and it depends on the steps being numbered in this order.
            const int steps = pose == Pose::onboardingTheme ? 0 : pose == Pose::onboardingLayout ? 1
                              : pose == Pose::onboardingDock ? 2 : 3;
            for (int i = 0; i < steps; ++i) window->view()->next();
            program.mac.advance(1);
            return window->isOpen() && static_cast<int>(window->view()->step) == steps;
        }
        case Pose::whatsNew: {
            // What's New decides 4 s after start.
            program.mac.advance(LaunchSequence::whatsNewDelay);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (dynamic_cast<WhatsNewWindow*>(w) && w->isVisible()) return true;
            return false;
        }
        case Pose::openPanel: {
            // Off screen the panel is noted and cancelled; it is drawn afterwards from the note.
            AppCoordinator& coordinator = program.delegate.coordinator;
            SettingsStore& store = coordinator.store();
            const auto pins = store.startMenuPins();
            // The page adds applications to a group, so one is made from the first pin. Without
            // any pin there is no group and the shot fails.
            const auto group = pins.empty() ? std::nullopt : store.newStartGroup(pins[0]);
            if (!group) return false;
            coordinator.openSettings(SettingsTab::startMenu);
            SettingsView* view = shownSettings(coordinator);
            auto* page = view ? dynamic_cast<StartMenuPage*>(view->pageView().page()) : nullptr;
            if (!page) return false;
            sim::SimMac& mac = program.mac.mac();
            // The empty answer stands for Cancel and is queued before the page asks. Nothing is
            // added to the group, yet the request stays noted, and stage() draws the panel from
            // it.
            mac.panels.answerOpen(std::nullopt);
            page->addApps(*group);
            return mac.panels.openShown.size() == 1;
        }
        case Pose::settingsGeneral:
        case Pose::settingsStartMenu:
        case Pose::settingsTheme:
        case Pose::settingsShortcuts:
        case Pose::settingsAdvanced: {
            AppCoordinator& coordinator = program.delegate.coordinator;
            SettingsTab tab = SettingsTab::general;
            if (pose == Pose::settingsStartMenu) {
                tab = SettingsTab::startMenu;
                SettingsStore& store = coordinator.store();
                const auto pins = store.startMenuPins();
                // With fewer than two pins the page is still shown, only without a group. The list
                // of pins is a copy, so pins[1] stays valid after the store has moved pins[0] into
                // the group.
                if (pins.size() >= 2) {
                    const auto group = store.newStartGroup(pins[0]);
                    if (group) store.addAppToStartGroup(pins[1], *group);
                }
            }
            if (pose == Pose::settingsTheme) tab = SettingsTab::theme;
            if (pose == Pose::settingsShortcuts) tab = SettingsTab::shortcuts;
            if (pose == Pose::settingsAdvanced) tab = SettingsTab::advanced;
            coordinator.openSettings(tab);
            return coordinator.services().settingsWindow().isOpen();
        }
        case Pose::settingsLoginError:
        case Pose::settingsAlert: {
            AppCoordinator& coordinator = program.delegate.coordinator;
            sim::SimMac& mac = program.mac.mac();
            // Refusing writes to this folder makes the login item fail when it is switched on
            // below. Both poses go through the same steps and end with the error on the page;
            // stage() adds the alert to the picture for settingsAlert only.
            mac.files.refuseWrites(mac.files.homeDirectory() +
                                   "/Library/Application Support/com.apple.backgroundtaskmanagementagent");
            mac.alerts.answer(0);  // the failed save's alert
            coordinator.openSettings(SettingsTab::general);
            SettingsView* view = shownSettings(coordinator);
            auto* page = view ? dynamic_cast<GeneralPage*>(view->pageView().page()) : nullptr;
            if (!page) return false;
            page->setLoginItem(true);
            program.mac.advance(0.1);
            return page->loginError.has_value();
        }
        case Pose::settingsProfiles:
        case Pose::settingsProfileEditor: return showProfiles(program, pose == Pose::settingsProfileEditor);
        case Pose::settingsTaskbar:
        case Pose::settingsTaskbarEnd: {
            AppCoordinator& coordinator = program.delegate.coordinator;
            coordinator.openSettings(SettingsTab::taskbar);
            auto* window = dynamic_cast<SettingsWindow*>(&coordinator.services().settingsWindow());
            if (!window || !window->view() || !window->isOpen()) return false;
            if (pose == Pose::settingsTaskbar) return true;
            QScrollBar* bar = window->view()->detail().verticalScrollBar();
            bar->setValue(bar->maximum());
            // The page must be longer than its view, or there would be no end to scroll to. The
            // weather must have failed as well, because prepare() scripts that error for this pose
            // and the page's end is to show it.
            return bar->maximum() > 0 && coordinator.services().weather().status().kind == TaskbarWeatherStatus::Kind::failed;
        }
        case Pose::settingsLayouts:
        case Pose::settingsLayoutsEditor: return showLayoutsPage(program, pose == Pose::settingsLayoutsEditor);
        case Pose::settingsWorkspaces: return showWorkspacesPage(program);
        case Pose::settingsRules:
        case Pose::settingsRuleEditor: return showRules(program, pose == Pose::settingsRuleEditor);
        case Pose::autoHidden: {
            // The pointer rests in the middle of the display, away from the bar.
            const Rect screen = c.display.screen.frame;
            program.mac.mac().events.setPointer({screen.midX(), 100});
            program.mac.advance(1.5);
            return c.isHiddenByAutoHide;
        }
        case Pose::keyboardFocus: {
            c.focusForKeyboard();
            // The active button draws the same hovered or not, so the focus passes it by: the
            // picture shows the hover look the focus gives.
            const auto focusedItem = [&]() -> const TaskbarItem* {
                const auto& hovered = c.model.hovered.get();
                if (!hovered || hovered->kind != HitTarget::Kind::item) return nullptr;
                for (const auto& item : c.model.items.get())
                    if (item.id == hovered->id) return &item;
                return nullptr;
            };
            c.handleKey(BarKey::right, 0);
            // One further step is taken at most. If the button after the active one is active too,
            // the final check fails the shot.
            if (const TaskbarItem* item = focusedItem(); item && item->isActive) c.handleKey(BarKey::right, 0);
            const TaskbarItem* focused = focusedItem();
            return c.isKeyboardFocused && focused && !focused->isActive;
        }
        case Pose::buttonDrag: {
            const auto& items = c.model.items.get();
            std::vector<const TaskbarItem*> launchers;
            const TaskbarItem* running = nullptr;
            for (const auto& item : items) {
                // Collects the launchers in bar order and keeps the first other item as the button
                // to drag. prepare() sets separate quick launch for this pose so that launchers
                // are there to drop between.
                if (item.kind == TaskbarItem::Kind::launcher) launchers.push_back(&item);
                else if (!running) running = &item;
            }
            if (!running || launchers.size() < 2) return false;
            // The three centres are worked out before the pointer goes down, as the drag may
            // change the items to which the collected pointers refer.
            const auto from = centre(HitTarget::item(running->id));
            const auto first = centre(HitTarget::item(launchers[0]->id));
            const auto second = centre(HitTarget::item(launchers[1]->id));
            if (!from || !first || !second) return false;
            // Between the first two quick-launch buttons.
            c.pointerDown(*from);
            // The pointer moves level, halfway between the two launchers: with centres at x 100
            // and 140 it goes to 120, and the drop index 1 is the gap after the first. The button
            // is not released, so it stays lifted for the picture.
            c.pointerDragged({(first->x + second->x) / 2, from->y});
            return c.model.quickLaunchDropIndex.get() == 1;
        }
    }
    return false;
}

// Opens the Task Manager on a tab and lets it sample until its graphs are full. Between the
// samples the disks' and the network's rates, the memory in use and, for the Performance tab, a
// system worker's load rise and fall, so that every graph draws a trace; the last samples are
// taken at the scenario's own figures, which the texts then show.
bool openTaskManager(Program& program, TaskManagerTab tab) {
    auto* controller = dynamic_cast<TaskManagerController*>(&program.delegate.coordinator.services().taskManager());
    if (!controller) return false;
    sim::SimKernel& kernel = program.mac.mac().kernel;
    // A copy of the starting figures. Each round below varies this copy and not the round before,
    // so the factors do not build up, and the same copy puts the machine back at the end.
    const sim::SimMachine machine = kernel.machine();
    // A root process: the process list shows no figures of it, only the totals count its load.
    sim::SimProcess worker;
    worker.pid = 4300;
    worker.uid = 0;
    worker.path = "/System/Library/Frameworks/CoreServices.framework/Frameworks/Metadata.framework/Support/mds_stores";
    // 96 MiB, which is 100663296 bytes.
    worker.memory = 96ULL << 20;
    const bool busy = tab == TaskManagerTab::performance;
    controller->show(tab);
    // One call advances the clock by exactly the model's sampling interval, which gives one new
    // sample, and then lets Qt redraw the graphs.
    const auto sample = [&] {
        program.mac.advance(TaskManagerModel::interval);
        settle();
    };
    for (int i = 0; i < TaskManagerModel::historyCapacity; ++i) {
        // The product of sine and cosine lies between -1 and 1. At i = 0 the sine is 0, so the
        // wave starts at 0.5: receiving is then multiplied by 0.3 + 0.7 = 1.0 and disk reading by
        // 1.6 - 0.65 = 0.95. Reading has a minus sign, so it falls while the other rates rise, and
        // the two disk traces do not run alike.
        const double wave = 0.5 + 0.5 * std::sin(i * 0.55) * std::cos(i * 0.23);  // 0 to 1
        sim::SimMachine varied = machine;
        for (auto& interface : varied.interfaces) {
            interface.receiveRate *= 0.3 + 1.4 * wave;
            interface.sendRate *= 0.5 + wave;
        }
        for (auto& disk : varied.disks) {
            disk.readRate *= 1.6 - 1.3 * wave;
            disk.writeRate *= 0.4 + 1.2 * wave;
        }
        // Adds up to 1 GiB to the scenario's wired memory, 512 MiB when the wave is at 0.5. It is
        // added and not multiplied, so the figure does not drop below the scenario's own.
        varied.wiredMemory += static_cast<uint64_t>(wave * double(1ULL << 30));
        kernel.setMachine(varied);
        if (busy) {
            // The load runs from 0 to 2.4, and the same process record is handed to the kernel
            // again with each new value.
            worker.load = 2.4 * wave;
            kernel.addProcess(worker);
        }
        sample();
    }
    // The wave ends here. The worker stays in the process list with a load of 0, so it adds
    // nothing to the totals in the final samples.
    kernel.setMachine(machine);
    if (busy) {
        worker.load = 0;
        kernel.addProcess(worker);
    }
    sample();
    sample();
    // A list shows Safari selected: the selection's colours and the action buttons switched on.
    TaskManagerModel& model = controller->model();
    // A scenario without Safari leaves the selection as it was, and the shot goes on. With several
    // rows of that name the last one is selected.
    for (const ProcessRow& row : model.rows())
        if (row.name == "Safari") model.setSelection(row.pid);
    settle();
    // The history must be exactly full. Fewer values would leave part of the graph blank, and the
    // samples taken beyond its capacity rely on the oldest ones being dropped.
    return controller->window() && controller->window()->isVisible() &&
           controller->model().cpuHistory().values().size() == static_cast<size_t>(TaskManagerModel::historyCapacity);
}


// Sets the program up for the shot, launches it and poses it; the menu or alert it shows is
// built and placed into `staged`.
bool prepare(Program& program, const Shot& shot) {
    // What is set up to launch() is there when the program starts. The scheme, the stored keys and
    // the permissions decide which windows it opens by itself, so setting them later would pose a
    // different start.
    auto& mac = program.mac.mac();
    mac.appearance.scheme = shot.scheme;
    // A picture catches no motion: buttons and panels stand where they end up at once.
    mac.appearance.motionReduced = true;
    // A finished first run: the pictures show the desktop, not the welcome window.
    if (!isOnboardingPose(shot.pose))
        program.mac.platform().defaults->standard().set(AppCoordinator::onboardingCompletedKey, true);
    // The window that asks for it shows while accessibility is not allowed.
    if (shot.pose == Pose::onboardingPermission) mac.accessibility.setTrusted(false);
    // What's New was seen for this version, except in its own pictures.
    if (shot.pose == Pose::whatsNew)
        mac.processInfo.bundle.info["CFBundleShortVersionString"] = "0.1.8";
    else
        program.mac.platform().defaults->standard().set(WhatsNewController::lastSeenVersionKey,
                                                        appShortVersion(mac.processInfo));
    auto& store = program.delegate.coordinator.store();
    TaskbarSettings settings = store.settings();
    // The theme is applied first, so that the edge, displays and other values set below win over
    // whatever the theme brings. The changes gather in this one copy, and the store receives them
    // together in setSettings().
    settings.applyTheme(shot.theme);
    settings.edge = shot.edge;
    settings.displayMode = shot.displays;
    // Auto-hide is forced on or off by the pose. The next two settings are only ever switched on,
    // so a scenario that already has them keeps them.
    settings.autoHide = shot.pose == Pose::autoHidden;
    settings.separateQuickLaunch = settings.separateQuickLaunch || shot.pose == Pose::buttonDrag;
    settings.showResourceMeter = settings.showResourceMeter || shot.meter;
    if (shot.pose == Pose::windowList || shot.pose == Pose::windowListLongTitle || shot.pose == Pose::thumbnails ||
        shot.pose == Pose::appButtonMenuScrolled)
        settings.grouping = GroupingMode::groupByApp;
    // The switcher of icons: thumbnails switched off, while screen recording stays allowed and
    // the tray shows the pictures of the menu-bar items.
    if (shot.pose == Pose::switcher) settings.previewThumbnails = false;
    settings.showTaskbar = shot.taskbarShown;
    // The bar's menu shows a toggle that is on beside one that is off.
    if (shot.pose == Pose::taskbarMenu) settings.locked = true;
    if (shot.pose == Pose::searchBox) settings.searchStyle = SearchStyle::box;
    if (shot.pose == Pose::searchField) settings.searchStyle = SearchStyle::icon;
    if (shot.pose == Pose::weather || shot.pose == Pose::settingsTaskbarEnd) {
        settings.weatherEnabled = true;
        settings.weatherPlace = WeatherPlace{"Seoul", 37.566, 126.978};
    }
    if (shot.pose == Pose::settingsTaskbarEnd) {
        // The weather service refuses, as it does for a build not signed for it.
        mac.weather.script.error = platform::WeatherError{"badStatus", "scripted"};
        // Takes the place of the displays named in the shot's row, which lists the main one only.
        settings.displayMode = DisplayMode::allDisplays;
        store.setPinned({{"com.apple.finder", "/System/Library/CoreServices/Finder.app", "Finder"},
                         {"com.apple.Safari", "/Applications/Safari.app", "Safari"},
                         {"com.apple.Notes", "/System/Applications/Notes.app", "Notes"}});
    }
    settings.trayPinnedExtras = pinnedExtras;
    store.setSettings(settings);

    // Over a Dock the hidden bar would slide behind it; a hidden Dock leaves the screen's edge
    // to the bar's strip.
    if (shot.pose == Pose::autoHidden) {
        // The Dock is read, changed in one field and set back, so its other properties stay as the
        // scenario gives them.
        auto dock = mac.desktop.dock();
        dock.autohide = true;
        mac.desktop.setDock(dock, 0);
    }

    openPoseWindows(mac, shot.pose);
    program.launch();
    // Long enough for the meter's second sample, which gives the CPU its value.
    program.mac.advance(3);
    settle();
    const auto& meter = program.factory.resourceMeter();
    // The meter is judged only for shots that ask for it, and both its figures must be there. A
    // pose that failed skips this test, and with it the long sampling of the Task Manager on the
    // next line.
    bool posed = pose(program, shot.pose) && (!shot.meter || (meter.cpu() && meter.memory()));
    if (posed && shot.taskManager) posed = openTaskManager(program, *shot.taskManager);
    settle();
    return posed;
}


// What the pose's surface opened from, on the simulated screen (top-left origin).
std::optional<QRectF> anchorOf(Program& program, const Shot& shot) {
    sim::SimMac& mac = program.mac.mac();
    const double primaryHeight = BarPlacement::primaryHeight(mac.screens.screens());
    const auto onScreen = [&](const Rect& frame) {
        // The frame comes with its origin at the bottom left, the picture counts from the top. On
        // a primary display 900 pt high, a button 48 pt tall at minY 0 comes out at y 852.
        const Rect flipped = ScreenGeometry::flip(frame, primaryHeight);
        return QRectF(flipped.minX(), flipped.minY(), flipped.width(), flipped.height());
    };
    switch (shot.pose) {
        case Pose::windowMenu:
        case Pose::taskbarMenu:
        case Pose::startButtonMenu:
        case Pose::appButtonMenu:
        case Pose::statusMenu: {
            if (mac.menus.shown.empty()) return std::nullopt;
            const Point at = ScreenGeometry::flip(mac.menus.shown.back().location, primaryHeight);
            // A menu opens from a point and not from a button, so the anchor has a place but no
            // size.
            return QRectF(at.x, at.y, 0, 0);
        }
        default: break;
    }
    TaskbarBarSeam* bar = program.delegate.coordinator.bars().primaryBar();
    if (!bar) return std::nullopt;
    std::optional<HitTarget> target;
    switch (shot.pose) {
        case Pose::windowList:
        case Pose::windowListLongTitle:
        case Pose::thumbnails: {
            const char* bundleID = shot.pose == Pose::thumbnails ? "com.apple.finder" : "com.apple.Safari";
            // The loop has no break, so the last match would win. For these poses the windows are
            // grouped by application, which leaves one app button per application, the same one
            // showWindowList() opened.
            for (const TaskbarItem& item : bar->items())
                if (item.bundleID == bundleID && item.kind == TaskbarItem::Kind::app) target = HitTarget::item(item.id);
            break;
        }
        case Pose::searchBox:
        case Pose::searchField: target = HitTarget::plain(HitTarget::Kind::search); break;
        case Pose::startMenu:
        case Pose::startMenuSearch:
        case Pose::startMenuAllApps:
        case Pose::startMenuLetters: target = HitTarget::plain(HitTarget::Kind::start); break;
        case Pose::appButtonMenuScrolled:
            // Its corner was asked above the display: it opens beside the button.
            for (const TaskbarItem& item : bar->items())
                if (item.bundleID == "com.apple.Notes" && item.kind == TaskbarItem::Kind::app) target = HitTarget::item(item.id);
            break;
        case Pose::hiddenIcons: target = HitTarget::plain(HitTarget::Kind::hiddenIcons); break;
        case Pose::quickSettings: target = HitTarget::plain(HitTarget::Kind::quickSettings); break;
        case Pose::weather: target = HitTarget::plain(HitTarget::Kind::weather); break;
        case Pose::calendar: target = HitTarget::plain(HitTarget::Kind::clock); break;
        // The poses handled in the two switches here are those for which opensFromAnchor() returns
        // true. Keep the lists in step: a pose named only there would get no anchor, and one named
        // only here would not be asked about.
        default: return std::nullopt;
    }
    if (!target) return std::nullopt;
    const auto frame = bar->screenFrame(*target);
    if (!frame) return std::nullopt;
    return onScreen(*frame);
}

// QRectF counts a frame of zero width and height as null and leaves it out of a union, so a menu's
// point anchor does not widen the result. toAlignedRect() rounds outwards: 10.4 to 20.2 becomes 10
// to 21. With no frames the result is empty.
QRect unite(const std::vector<QRectF>& frames) {
    QRectF all;
    for (const QRectF& frame : frames) all = all.isNull() ? frame : all.united(frame);
    return all.toAlignedRect();
}

}  // namespace

// The menu, alert or file panel that off screen was only noted, built to be drawn.
struct Staged::Shown {
    // These members own the widgets, while panels_ in Staged keeps plain pointers to them. They
    // must therefore stay alive as long as the picture can be asked for.
    std::unique_ptr<QMenu> menu;
    host::QtAlerts::Box alert;
    std::unique_ptr<host::FilePanelWindow> filePanel;
};

// Only the holder is made here. stage() does the work afterwards and takes references into it, so
// it has to exist from the start.
Staged::Staged(const Shot& shot) : shot_(shot), shown_(std::make_unique<Shown>()) {}

// The program is told to terminate while it still exists. The menu, alert and file panel go next,
// before the program itself, because they were built with a pointer to its simulated Mac's
// appearance. Without a program, as when its construction failed, the first step is skipped.
Staged::~Staged() {
    if (program_) program_->delegate.applicationWillTerminate();
    shown_.reset();
}

const std::vector<Shot>& shots() { return all; }

// For these poses the crop also takes in the button or point that the surface opened from. The
// others, such as the switcher, alerts and settings pages, are cropped to their own frames.
bool opensFromAnchor(Pose pose) {
    switch (pose) {
        case Pose::windowList:
        case Pose::windowListLongTitle:
        case Pose::thumbnails:
        case Pose::windowMenu:
        case Pose::searchBox:
        case Pose::searchField:
        case Pose::startMenu:
        case Pose::startMenuSearch:
        case Pose::startMenuAllApps:
        case Pose::startMenuLetters:
        case Pose::hiddenIcons:
        case Pose::quickSettings:
        case Pose::weather:
        case Pose::calendar:
        case Pose::taskbarMenu:
        case Pose::startButtonMenu:
        case Pose::appButtonMenu:
        case Pose::appButtonMenuScrolled:
        case Pose::statusMenu: return true;
        default: return false;
    }
}

bool showsBar(const Shot& shot) {
    // Must come first: the Task Manager shots have the still pose, which would otherwise count as
    // a picture of the bar and leave their window out of surfaces().
    if (shot.taskManager) return false;
    switch (shot.pose) {
        case Pose::still:
        case Pose::autoHidden:
        case Pose::keyboardFocus:
        case Pose::buttonDrag: return true;
        default: return false;
    }
}

std::unique_ptr<Staged> stage(const sim::Scenario& scenario, const Shot& shot) {
    std::unique_ptr<Staged> staged(new Staged(shot));
    staged->program_ = std::make_unique<Program>(ProgramMac::Presentation::offScreen, std::nullopt, scenario);
    Program& program = *staged->program_;
    auto& mac = program.mac.mac();
    const bool posed = prepare(program, shot);
    // A failed pose is recorded and not thrown. The caller still gets a Staged with its program
    // and panels, but picture() then gives a null image.
    staged->posed_ = posed;
    std::vector<QWidget*> panels = shownPanels();
    // Off screen the menu was noted, not drawn: it is drawn where it opened.
    std::unique_ptr<QMenu>& menu = staged->shown_->menu;
    // pose() reports success for these poses only after it has found the menu in the notes, so
    // back() has an entry to return. The test of posed must stay in front.
    if (posed && (shot.pose == Pose::windowMenu || shot.pose == Pose::taskbarMenu ||
                  shot.pose == Pose::startButtonMenu || shot.pose == Pose::appButtonMenu ||
                  shot.pose == Pose::appButtonMenuScrolled || shot.pose == Pose::statusMenu)) {
        const auto& shown = mac.menus.shown.back();
        const platform::MenuItem* chosen = nullptr;
        menu.reset(host::QtMenus::build(shown.menu, &chosen, nullptr, &mac.appearance));
        // The menu is not shown on screen, and Qt normally applies the style at the first showing.
        // Polishing it now makes its size right before place() measures it.
        menu->ensurePolished();
        const Rect frame = host::QtMenus::place(*menu, shown.location, mac.screens.screens());
        // Scrolled a dozen entries down, as a user who rested on its arrow a moment.
        if (shot.pose == Pose::appButtonMenuScrolled) host::QtMenus::scroll(*menu, 12);
        // Rounds to the nearest pixel. A plain conversion to int would cut 99.6 down to 99 and
        // could shift the menu or make it a pixel short.
        menu->setGeometry(int(std::lround(frame.minX())), int(std::lround(frame.minY())),
                          int(std::lround(frame.width())), int(std::lround(frame.height())));
        panels.push_back(menu.get());
    }
    // Off screen the alert was answered, not drawn: it is drawn where it opens on screen.
    host::QtAlerts::Box& alert = staged->shown_->alert;
    if (posed && (shot.pose == Pose::quitPrompt || shot.pose == Pose::workspaceSave || shot.pose == Pose::restoreResult ||
                  shot.pose == Pose::saveFailed || shot.pose == Pose::settingsAlert)) {
        alert = host::QtAlerts::build(mac.alerts.shown.back(), ProgramMac::alertSender(mac), &mac.appearance);
        alert.box->ensurePolished();
        // The box has not been laid out by a showing, so it gets its size here; place() needs that
        // size to position it.
        alert.box->adjustSize();
        host::QtAlerts::place(*alert.box, mac.screens.screens());
        panels.push_back(alert.box.get());
    }
    // Likewise the open panel, where it opens over the settings window.
    std::unique_ptr<host::FilePanelWindow>& filePanel = staged->shown_->filePanel;
    if (posed && shot.pose == Pose::openPanel) {
        filePanel = host::QtPanels::openPanel(mac.panels.openShown.back(), mac.files, &mac.appearance);
        filePanel->ensurePolished();
        host::QtAlerts::place(*filePanel, mac.screens.screens());
        panels.push_back(filePanel.get());
    }
    staged->panels_ = panels;
    for (TaskbarBarSeam* seam : program.delegate.coordinator.bars().barControllers())
        if (auto* bar = dynamic_cast<TaskbarBar*>(seam)) {
            QWidget* panel = &bar->controller().panel();
            // A bar whose panel is not among the shown ones is left out, so bars_ stays a subset
            // of panels_. surfaces() relies on this when it separates the bars from the rest.
            if (std::find(panels.begin(), panels.end(), panel) == panels.end()) continue;
            staged->bars_.push_back(panel);
            // The frame is copied at this moment. surfaces() later finds the main bar by comparing
            // frames, so a bar moved after staging would no longer be recognised.
            if (seam == program.delegate.coordinator.bars().primaryBar()) staged->mainBar_ = QRectF(panel->geometry());
        }
    if (posed && opensFromAnchor(shot.pose)) staged->anchor_ = anchorOf(program, shot);
    return staged;
}

std::vector<QWidget*> Staged::surfaces() const {
    std::vector<QWidget*> result;
    // For a picture of the bar, this gives the main display's bar alone, even when a shot puts one
    // on every display. For the rest it is the other way round: all panels except the bars, in the
    // order they were gathered.
    if (showsBar(shot_)) {
        for (QWidget* bar : bars_)
            if (mainBar_ && QRectF(bar->geometry()) == *mainBar_) result.push_back(bar);
        return result;
    }
    for (QWidget* panel : panels_)
        if (std::find(bars_.begin(), bars_.end(), panel) == bars_.end()) result.push_back(panel);
    return result;
}

std::vector<QRectF> Staged::displays() const {
    std::vector<QRectF> frames;
    // These frames are used as they come, without the flip that anchorOf() applies, as the
    // simulated desktop already counts from the top left.
    for (const auto& display : program_->mac.mac().desktop.displays())
        frames.emplace_back(display.frame.minX(), display.frame.minY(), display.frame.width(), display.frame.height());
    return frames;
}

// A null image marks a pose that was not reached, so a caller can tell it apart with isNull() and
// does not save a picture of the wrong state.
QImage Staged::picture() const { return posed_ ? shootScreen(program_->mac.mac().desktop, panels_) : QImage(); }

// The corner may be negative. With a second display at x -1440 the origin is -1440, and a point at
// x 100 on the main display lies at 1540 in the picture. crop() needs this value to go from screen
// to picture coordinates.
QPoint Staged::pictureOrigin() const { return unite(displays()).topLeft(); }

QRect Staged::cropFrame() const {
    std::vector<QRectF> frames;
    for (QWidget* panel : surfaces()) frames.emplace_back(shownFrame(*panel));
    if (anchor_) frames.push_back(*anchor_);
    QRect frame = unite(frames);
    // A bar slid off its edge shows only its strip on its display.
    if (showsBar(shot_)) {
        std::vector<QRectF> shown;
        // Cuts the frame to each display and joins the parts that remain. A bar at y 898 with a
        // height of 48 on a display 900 high leaves a strip of 2. If no part lies on a display the
        // full frame is kept, so the crop is not empty for that reason.
        for (const QRectF& display : displays())
            if (const QRectF part = display.intersected(QRectF(frame)); !part.isEmpty()) shown.push_back(part);
        if (!shown.empty()) frame = unite(shown);
    }
    return frame;
}

QImage crop(const QImage& picture, QPoint origin, QRect frame, int margin) {
    // Widens the frame, moves it into picture coordinates and cuts it to the picture, in that
    // order. With origin -1440, 0, a frame at 100, 800 of size 200 by 48 and a margin of 10
    // becomes 1530, 790 of size 220 by 68, and the result measures 440 by 136 if all of it lies
    // inside the picture.
    const QRect part =
        frame.adjusted(-margin, -margin, margin, margin).translated(-origin).intersected(picture.rect());
    // A frame wholly outside the picture gives a null image. This also covers a null picture from
    // a failed pose, as its rectangle is empty.
    if (part.isEmpty()) return {};
    // Each pixel doubled, so the letters keep their edges.
    return picture.copy(part).scaled(part.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace tamsel::shot
