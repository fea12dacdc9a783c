#pragma once

#include "app/shell/OnboardingServicesSeam.h"
#include "app/shell/SettingsNavigation.h"
#include "app/shell/SettingsWindowSeam.h"
#include "platform/Platform.h"

namespace tamsel {

// The program's own windows the coordinator opens: the settings window on a chosen page and the
// first-run window. Each is made once and brought to the front with the program. Main thread.
class ShellWindows {
public:
    static constexpr const char* onboardingCompletedKey = "onboarding.completed";

    ShellWindows(const platform::Platform& platform, SettingsWindowSeam& settings, OnboardingWindowSeam& onboarding);

    // The coordinator whose pages the settings window shows; set once by the coordinator.
    void setCoordinator(AppCoordinator& coordinator) { coordinator_ = &coordinator; }

    // Shows the settings window on `tab`.
    void openSettings(SettingsTab tab);
    // Opens the first-run window at the permission step or the first step, unless it is open.
    void showOnboarding(bool atPermissionStep);
    // Marks the first run done and closes its window.
    void finishOnboarding();
    bool onboardingCompleted() const;
    bool isOnboardingOpen() const { return onboarding_.isOpen(); }

    SettingsNavigation& settingsNavigation() { return navigation_; }

private:
    platform::Platform platform_;
    SettingsWindowSeam& settings_;
    OnboardingWindowSeam& onboarding_;
    SettingsNavigation navigation_;
    AppCoordinator* coordinator_ = nullptr;
};

}  // namespace tamsel
