/*
 * Hides the other applications to reveal the desktop and later brings them back. The show step
 * records what it hid and who was in front; restore uses up that record, while an outside
 * activation in between discards it and leaves everything hidden. Both toggles also set an uptime
 * deadline, and activations up to it are ignored because the toggles cause some themselves.
 */
#include "app/windows/ShowDesktop.h"

#include "platform/Clock.h"
#include "platform/ProcessInfo.h"

namespace tamsel {

ShowDesktop::ShowDesktop(const platform::Platform& platform) : platform_(platform) {}

platform::ApplicationActivationOptions ShowDesktop::activationOptions() const {
    // Ignoring other applications is gone from macOS 14 on.
    platform::ApplicationActivationOptions options;
    options.activateIgnoringOtherApps = platform_.processInfo->operatingSystemVersion().majorVersion < 14;
    return options;
}

void ShowDesktop::show() {
    platform::Workspace& workspace = *platform_.workspace;
    // Read before the Finder is activated; afterwards the Finder itself could be remembered as the
    // one to return to.
    previousFrontmost_ = workspace.frontmostApplication();
    const int32_t self = platform_.processInfo->processIdentifier();
    std::vector<std::shared_ptr<platform::RunningApplication>> candidates;
    const auto running = workspace.runningApplications();
    for (const auto& app : running)
        if (app->activationPolicy() == platform::ActivationPolicy::regular && app->processIdentifier() != self &&
            !app->isHidden() && !app->isTerminated())
            candidates.push_back(app);
    // Set before anything is activated or hidden, so the resulting notifications fall inside the
    // pause. At uptime 50.0 the deadline is 51.0, and an activation at exactly 51.0 is still
    // ignored.
    ignoreActivationsUntil_ = platform_.clock->uptime() + ignoreActivationsFor;
    for (const auto& app : running)
        if (app->bundleIdentifier() == finderBundleID) {
            app->activate(activationOptions());
            break;
        }
    hiddenApps_.clear();
    // Only a successful hide is remembered, and already hidden applications were never candidates,
    // so restore does not unhide what was hidden beforehand.
    for (const auto& app : candidates)
        if (app->hide()) hiddenApps_.push_back(app);
    isShowingDesktop_ = true;
}

void ShowDesktop::restore() {
    isShowingDesktop_ = false;
    ignoreActivationsUntil_ = platform_.clock->uptime() + ignoreActivationsFor;
    for (const auto& app : hiddenApps_)
        if (!app->isTerminated() && app->isHidden()) app->unhide();
    hiddenApps_.clear();
    if (previousFrontmost_ && !previousFrontmost_->isTerminated()) previousFrontmost_->activate(activationOptions());
    previousFrontmost_.reset();
}

void ShowDesktop::appDidActivate(int32_t pid) {
    if (!isShowingDesktop_) return;
    if (!(platform_.clock->uptime() > ignoreActivationsUntil_)) return;
    const auto app = platform_.workspace->runningApplication(pid);
    // Clicking the desktop keeps it shown.
    if (app && app->bundleIdentifier() == finderBundleID) return;
    isShowingDesktop_ = false;
    hiddenApps_.clear();
    previousFrontmost_.reset();
}

}  // namespace tamsel
