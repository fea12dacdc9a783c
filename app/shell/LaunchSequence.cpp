/*
 * Guards the start of the program against repeated crashes. A stored record is marked as in
 * progress at the beginning and cleared once the launch has lasted long enough or ends cleanly, so
 * a mark found at the next start counts as a failure. That count, a forced setting or the Shift
 * key decides on safe mode, which holds back the Dock changes, the update check and the what's-new
 * window. begin has to run before finish, which reads the flags it sets.
 */
#include "app/shell/LaunchSequence.h"

#include <string>

#include "app/shell/StoredDefaults.h"
#include "app/shell/support/Relaunch.h"
#include "core/Localization.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/Events.h"
#include "platform/ProcessInfo.h"
#include "platform/UserDefaults.h"

namespace tamsel {

LaunchSequence::LaunchSequence(const platform::Platform& platform, DiagnosticsCenter& diagnostics, Services services,
                               ShellWindows& windows)
    : platform_(platform), diagnostics_(diagnostics), services_(services), windows_(windows), pending_(*platform.mainLoop) {}

void LaunchSequence::begin() {
    auto& defaults = platform_.defaults->standard();
    // The previous launch still marked in progress ended without a clean stop.
    const LaunchGuard guard = StoredDefaults::loadLaunchGuard(defaults);
    // A stored count of 1 with the mark still set gives 2, and crashLoop_ becomes true below; a
    // count of 0 without the mark stays 0.
    const int failures = guard.consecutiveFailures + (guard.launchInProgress ? 1 : 0);
    // Written before the rest of the launch, so that a crash in any later step is counted too.
    StoredDefaults::saveLaunchGuard({failures, true}, defaults, diagnostics_);

    const bool shiftHeld = platform_.events && (platform_.events->modifierFlags() & platform::EventFlag::shift) != 0;
    safeMode_ = failures >= LaunchGuard::crashLoopThreshold || services_.store.safeModeForced() || shiftHeld;
    // The counterpart of end, which puts the Dock and menu bar back under the same stored choice.
    if (!safeMode_ && StoredDefaults::dockRestoreOnQuit(defaults) == true && services_.store.settings().showTaskbar) {
        services_.dock.dockReapplyAtLaunch();
        services_.dock.menuBarReapplyAtLaunch();
    }
    if (safeMode_)
        diagnostics_.warning(std::string("safe mode (crash loop: ") + (failures > 1 ? "true" : "false") + ")");
    else
        services_.updates.checkIfDue();
    crashLoop_ = failures > 1;
    pending_.after(stableAfter, [this] { markLaunchStable(); });
}

void LaunchSequence::finish() {
    // Posted, so the modal alert opens on a later turn and does not hold up finish itself.
    if (crashLoop_)
        pending_.post([this] { showSafeModeAlert(); });
    else if (!windows_.onboardingCompleted())
        windows_.showOnboarding(false);

    if (crashLoop_ || safeMode_) return;
    const std::string version = appShortVersion(*platform_.processInfo);
    pending_.after(whatsNewDelay, [this, version] {
        // The onboarding state is read when the delay is over, so an onboarding completed in the
        // meantime counts.
        services_.whatsNew.showIfNeeded(version, windows_.onboardingCompleted());
    });
}

void LaunchSequence::end() {
    auto& defaults = platform_.defaults->standard();
    if (StoredDefaults::dockRestoreOnQuit(defaults) == true) putDockAndMenuBarBack(services_.dock, diagnostics_);
    StoredDefaults::saveLaunchGuard({0, false}, defaults, diagnostics_);
    // Drops what still waits, such as the stability mark or a pending relaunch.
    pending_.cancelAll();
}

void LaunchSequence::markLaunchStable() {
    StoredDefaults::saveLaunchGuard({0, false}, platform_.defaults->standard(), diagnostics_);
}

void LaunchSequence::relaunchAfterAccessibilityGrant() {
    if (safeMode_) return;
    diagnostics_.info("accessibility granted: relaunching");
    if (windows_.isOnboardingOpen()) windows_.finishOnboarding();
    pending_.after(relaunchDelay, [this] {
        // Asked again after the delay, since the permission may have been withdrawn by then.
        if (services_.permission.isTrusted()) relaunch(platform_, diagnostics_);
    });
}

void LaunchSequence::showSafeModeAlert() {
    if (!crashLoop_ || taskbarShown_) return;
    // Safe mode starts without the taskbar, so a hidden Dock would leave the user with neither.
    if (services_.dock.dockCurrentChoice() == DockChoice::hidden) services_.dock.dockRestore(false);
    windows_.openSettings(SettingsTab::advanced);
    platform_.application->activate(true);
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = tr("Tamsel quit unexpectedly several times");
    alert.informativeText = tr(
        "It started in safe mode without the taskbar. You can turn the taskbar back on now, or first check the "
        "settings and export diagnostics.");
    alert.buttons = {tr("Show the Taskbar"), tr("Not Now")};
    // Button 0 is the first in the list, "Show the Taskbar". With any other answer taskbarShown_
    // stays false and the callback is not called.
    if (platform_.alerts->runModal(alert).button != 0) return;
    taskbarShown_ = true;
    if (onShowTaskbar) onShowTaskbar();
}

}  // namespace tamsel
