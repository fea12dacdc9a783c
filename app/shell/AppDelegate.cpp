/*
 * Passes the application's life events and the main menu's commands to the coordinator; the menu's
 * settings command and a reopen without visible windows share one path.
 */
#include "app/shell/AppDelegate.h"

#include "platform/Application.h"

namespace tamsel {

AppDelegate::AppDelegate(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ServiceFactorySeam& factory,
                         std::function<void(MainMenu)> setMainMenu)
    : coordinator(platform, diagnostics, factory), platform_(platform), setMainMenu_(std::move(setMainMenu)) {}

void AppDelegate::applicationDidFinishLaunching() {
    // The menu stands before any service starts or any window of the start sequence shows.
    if (setMainMenu_)
        setMainMenu_(buildMainMenu({[this] { showSettings(); }, [this] { quitFromMenu(); }}));
    coordinator.start();
}

void AppDelegate::applicationWillTerminate() {
    // The flag is set before the stop, so a second notice, even one that arrives while the
    // coordinator is stopping, returns here.
    if (terminated_) return;
    terminated_ = true;
    coordinator.stop();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    if (!hasVisibleWindows) showSettings();
    return true;
}

void AppDelegate::showSettings() { coordinator.openSettings(SettingsTab::general); }

void AppDelegate::quitFromMenu() { coordinator.quitWithRestorePrompt(); }

}  // namespace tamsel
