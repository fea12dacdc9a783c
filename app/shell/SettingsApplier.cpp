/*
 * Turns the contents of the settings store into the state of the running services. A reported
 * change enters at `settingsDidChange`, which handles the steps that depend on the difference
 * between old and new settings, then rebuilds the bars and calls `applySettings`. That second
 * stage needs no old value: it works out each switch from the settings, safe mode and
 * accessibility trust, and ends with the shortcuts. `registeredHotkeys_` remembers the last set
 * handed over, so an unchanged set is not registered again.
 */
#include "app/shell/SettingsApplier.h"

#include <string>

#include "core/OrrinEvent.h"
#include "platform/ProcessInfo.h"

namespace tamsel {

namespace {

// Compares just the three fields that decide whether and for which place weather is shown, so
// other edits cause no fetch.
bool weatherChanged(const TaskbarSettings& a, const TaskbarSettings& b) {
    return a.weatherEnabled != b.weatherEnabled || a.weatherPlace != b.weatherPlace ||
           a.weatherUsesCurrentLocation != b.weatherUsesCurrentLocation;
}

}  // namespace

SettingsApplier::SettingsApplier(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                                 ShellServices& services, const LaunchSequence& launch, BarSet& bars,
                                 ButtonRefresh& buttons, WindowFitting& fitting, QuickLookPoll& quickLook,
                                 PopupSet& popups)
    : platform_(platform),
      diagnostics_(diagnostics),
      services_(services),
      launch_(launch),
      bars_(bars),
      buttons_(buttons),
      fitting_(fitting),
      quickLook_(quickLook),
      popups_(popups) {}

void SettingsApplier::settingsDidChange(const SettingsStore::Change& change) {
    switch (change.kind) {
        // Pins affect only the buttons, so the services are left alone; a shortcut change goes
        // straight to the full application without a bar rebuild.
        case SettingsStore::Change::Kind::pinned: buttons_.scheduleRebuild(); return;
        case SettingsStore::Change::Kind::hotkeys: applySettings(); return;
        case SettingsStore::Change::Kind::settings: break;
    }
    // Without the old settings there is nothing to compare, and neither the bars nor the services
    // are touched.
    if (!change.old) return;
    const TaskbarSettings& old = *change.old;
    // A copy, so the comparisons below keep one consistent value even if the store changes
    // meanwhile.
    const TaskbarSettings now = services_.store().settings();
    if (old.theme != now.theme) diagnostics_.record(OrrinEvent::themeSelected, std::string(toString(now.theme)), false);
    // Cached thumbnails were taken under the former preview and privacy choices and must not
    // outlive them.
    if (old.previewThumbnails != now.previewThumbnails || old.privateBundleIDs != now.privateBundleIDs)
        services_.previews().clearCaches();
    if (old.edge != now.edge) services_.dock().dockFollowTaskbarEdge(now.edge);
    if (old.showTaskbar != now.showTaskbar) taskbarVisibilityChanged(now.showTaskbar);
    if (old.hideTaskbarForApps != now.hideTaskbarForApps) services_.fullScreen().evaluate();
    if (weatherChanged(old, now)) services_.weather().fetch();
    // The bars come first because `applySettings` asks them whether they hide themselves.
    bars_.rebuildBars();
    applySettings();
}

void SettingsApplier::applySettings() {
    const TaskbarSettings& s = services_.store().settings();
    const bool safe = launch_.safeMode();
    // Read at each step: trust may change while services start.
    auto trusted = [this] { return services_.permission().isTrusted(); };

    // Bars that hide themselves keep no band to fit windows clear of.
    fitting_.setOn(!safe && s.showTaskbar && s.keepWindowsClear && trusted() && !bars_.barsAutoHide());

    StartKeyMonitorSeam& startKey = services_.startKey();
    const StartKey key = safe ? StartKey::none : s.startKey;
    // Restarted only for a different key; safe mode counts as the key `none`, so entering it also
    // lands here.
    if (startKey.key != key) {
        startKey.key = key;
        startKey.restart();
    }

    TitleBarMenuWatcherSeam& titleBarMenu = services_.titleBarMenu();
    // The earlier state is saved before it is overwritten, since `start` is called on each
    // application and is told what it was.
    const bool wasTitleBarMenu = titleBarMenu.isEnabled;
    titleBarMenu.isEnabled = !safe && s.windowMenuOnTitleBar && trusted();
    titleBarMenu.start(wasTitleBarMenu);

    MenuBarExtrasSeam& extras = services_.menuBarExtras();
    const bool extrasOn = !safe && s.showTaskbar && s.trayMenuBarIcons && trusted();
    // The service's own running state is compared, so at most one of the two calls takes effect.
    if (extras.isRunning() && !extrasOn) extras.stop();
    if (!extras.isRunning() && extrasOn) extras.start();

    services_.menuBarFollower().update(s.showTaskbar && s.edge == TaskbarEdge::top);
    quickLook_.setQuickLookTimer(s.showTaskbar && !safe);
    // The status item shows exactly while the taskbar is switched off, in safe mode too.
    services_.statusItem().setVisible(!s.showTaskbar);

    WindowSwitcherSeam& switcher = services_.switcher();
    // Set outside the comparison below, so it reaches the switcher even when the switcher stays on
    // or off.
    switcher.replacesCommandTab = s.windowSwitcherCommandTab;
    const bool switcherOn = !safe && s.windowSwitcher && trusted();
    if (switcher.isEnabled != switcherOn) {
        switcher.isEnabled = switcherOn;
        switcher.start();
    }

    EdgeSnapWatcherSeam& edgeSnap = services_.edgeSnap();
    // macOS 15 brought its own edge tiling: with major version 14 the setting decides, with 15 the
    // watcher stays off whatever the setting.
    const bool beforeMacOS15 = platform_.processInfo->operatingSystemVersion().majorVersion < 15;
    const bool snapOn = !safe && s.edgeSnap && trusted() && beforeMacOS15;
    if (edgeSnap.isEnabled != snapOn) {
        edgeSnap.isEnabled = snapOn;
        edgeSnap.restart();
    }

    services_.resourceMeter().setActive(s.showResourceMeter && !safe);
    if (updateStatusItemText) updateStatusItemText();
    WindowAdjusterSeam& adjuster = services_.adjuster();
    // An adjustment under way cannot go on once accessibility trust is gone.
    if (!trusted() && adjuster.isAdjusting()) adjuster.end(true, true);

    applyHotkeys(safe);
}

void SettingsApplier::applyHotkeys(bool safeMode) {
    std::set<HotkeyAction> desired;
    // In safe mode the set stays empty, which unregisters everything; stored identifiers that name
    // no known action are skipped.
    if (!safeMode)
        for (const std::string& id : services_.store().enabledHotkeys())
            if (auto action = fromString<HotkeyAction>(id)) desired.insert(*action);
    // An unset optional differs from an empty set, so the first application always gets through:
    // with no shortcuts enabled it calls `unregisterAll` once, and the next one returns here.
    if (registeredHotkeys_ == desired) return;
    registeredHotkeys_ = desired;
    if (desired.empty())
        services_.hotkeys().unregisterAll();
    else
        services_.hotkeys().registerAll(desired);
}

void SettingsApplier::taskbarVisibilityChanged(bool on) {
    diagnostics_.info(std::string("taskbar ") + (on ? "on" : "off"));
    const bool safe = launch_.safeMode();
    // Popups close in safe mode as well, but the Dock and menu bar are changed in neither
    // direction while it is on.
    if (!on) {
        popups_.closePopups();
        if (!safe) putDockAndMenuBarBack(services_.dock(), diagnostics_);
    } else if (!safe) {
        services_.dock().dockReapplyAtLaunch();
        services_.dock().menuBarReapplyAtLaunch();
    }
}

// No value means no appearance is imposed. That holds for any theme while the taskbar is off, and
// for `windows11` even when it is on.
std::optional<platform::MenuAppearance> SettingsApplier::menuAppearance(const TaskbarSettings& s) {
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
