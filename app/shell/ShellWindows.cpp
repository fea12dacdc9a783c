/*
 * Opens the settings and first-run windows through their seams, brings the program forward each
 * time, and keeps the mark of a finished first run in the standard defaults. The settings window
 * is shown only after `setCoordinator` was called.
 */
#include "app/shell/ShellWindows.h"

#include "core/Localization.h"
#include "platform/Application.h"
#include "platform/UserDefaults.h"

namespace tamsel {

ShellWindows::ShellWindows(const platform::Platform& platform, SettingsWindowSeam& settings,
                           OnboardingWindowSeam& onboarding)
    : platform_(platform), settings_(settings), onboarding_(onboarding) {}

void ShellWindows::openSettings(SettingsTab tab) {
    // Set before `show`, so the window comes up on the chosen page.
    navigation_.tab.set(tab);
    if (coordinator_) settings_.show(tr("Tamsel Settings"), navigation_, *coordinator_);
    platform_.application->activate(true);
}

void ShellWindows::showOnboarding(bool atPermissionStep) {
    // A window already open keeps its step, whatever `atPermissionStep` says.
    if (!onboarding_.isOpen())
        onboarding_.open(tr("Welcome to Tamsel"),
                         atPermissionStep ? OnboardingWindowSeam::Step::permission : OnboardingWindowSeam::Step::theme,
                         coordinator_);
    platform_.application->activate(true);
}

void ShellWindows::finishOnboarding() {
    platform_.defaults->standard().set(onboardingCompletedKey, platform::PropertyValue(true));
    if (onboarding_.isOpen()) onboarding_.close();
}

bool ShellWindows::onboardingCompleted() const {
    // A missing value counts as not completed.
    return platform_.defaults->standard().boolValue(onboardingCompletedKey).value.value_or(false);
}

}  // namespace tamsel
