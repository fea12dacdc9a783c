#pragma once

#include <functional>

#include "app/shell/OnboardingServicesSeam.h"
#include "app/shell/PendingWork.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/ShellWindows.h"
#include "app/shell/TrackingSeam.h"
#include "app/shell/TrayServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/Platform.h"

namespace tamsel {

// The parts of starting and stopping that decide how this run goes: the launch guard that
// counts launches which never became stable, safe mode, the Dock and menu-bar choices put back
// at launch and at quit, the safe-mode alert, the first-run window and What's New, and the
// relaunch once accessibility is granted. Main thread.
class LaunchSequence {
public:
    static constexpr double stableAfter = 30;
    static constexpr double relaunchDelay = 1.5;
    static constexpr double whatsNewDelay = 4;

    struct Services {
        SettingsStore& store;
        AccessibilityPermissionSeam& permission;
        DockControlSeam& dock;
        UpdateCheckerSeam& updates;
        WhatsNewControllerSeam& whatsNew;
    };
    LaunchSequence(const platform::Platform& platform, DiagnosticsCenter& diagnostics, Services services,
                   ShellWindows& windows);

    // The user chose "Show the Taskbar" in the safe-mode alert.
    std::function<void()> onShowTaskbar;

    // Before any service starts: counts this launch in the guard, decides safe mode, puts the
    // Dock and menu-bar choices back or logs safe mode, and marks the launch stable 30 s later.
    void begin();
    // After everything started: the safe-mode alert after a crash loop, else the first-run
    // window when the first run is not done; What's New 4 s later outside safe mode.
    void finish();
    // On quit: puts the Dock and menu bar back when the user asked for it, and stores a clean
    // exit in the guard. What still waits is cancelled.
    void end();

    void markLaunchStable();
    void relaunchAfterAccessibilityGrant();
    void showSafeModeAlert();

    // Decided by `begin`.
    bool safeMode() const { return safeMode_; }
    // The last launches ended in a crash loop: the bars stay off until the user shows them.
    bool crashLoop() const { return crashLoop_; }

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    Services services_;
    ShellWindows& windows_;
    bool safeMode_ = false;
    bool crashLoop_ = false;
    bool taskbarShown_ = false;
    PendingWork pending_;
};

}  // namespace tamsel
