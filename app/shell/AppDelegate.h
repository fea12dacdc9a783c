#pragma once

#include <functional>

#include "app/shell/AppCoordinator.h"
#include "app/shell/MainMenu.h"

namespace tamsel {

// The application's delegate: it creates the one coordinator (and with it every service) and
// hands it the application's life: launch finished, reopen, the main menu's commands and
// termination. Main thread only.
class AppDelegate {
public:
    // `setMainMenu` installs the application's main menu.
    AppDelegate(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ServiceFactorySeam& factory,
                std::function<void(MainMenu)> setMainMenu);

    // Installs the main menu, then starts the coordinator.
    void applicationDidFinishLaunching();
    // Stops the coordinator, once.
    void applicationWillTerminate();
    // Opens the settings on their general page when the program shows no window.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // Closing the last window never quits.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }

    void showSettings();
    void quitFromMenu();

    AppCoordinator coordinator;

private:
    platform::Platform platform_;
    std::function<void(MainMenu)> setMainMenu_;
    bool terminated_ = false;
};

}  // namespace tamsel
