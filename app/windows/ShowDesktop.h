#pragma once

#include <memory>
#include <vector>

#include "app/shell/WindowServicesSeam.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tamsel {

// Clears the screen down to the desktop by hiding every other visible regular application and
// bringing the Finder forward; used again it unhides them and re-activates the one that was in
// front. Activating another application while the desktop shows forgets the state without
// unhiding anything. Needs no accessibility. Main thread.
class ShowDesktop final : public ShowDesktopSeam {
public:
    // Activations this soon after a show or restore are the toggle's own.
    static constexpr double ignoreActivationsFor = 1.0;
    static constexpr const char* finderBundleID = "com.apple.finder";

    explicit ShowDesktop(const platform::Platform& platform);

    bool isShowingDesktop() const override { return isShowingDesktop_; }
    void show() override;
    void restore() override;
    void appDidActivate(int32_t pid) override;

    const std::vector<std::shared_ptr<platform::RunningApplication>>& hiddenApps() const { return hiddenApps_; }

private:
    platform::ApplicationActivationOptions activationOptions() const;

    platform::Platform platform_;
    std::vector<std::shared_ptr<platform::RunningApplication>> hiddenApps_;
    std::shared_ptr<platform::RunningApplication> previousFrontmost_;
    bool isShowingDesktop_ = false;
    // In uptime seconds: the wall clock may jump.
    double ignoreActivationsUntil_ = -1e300;
};

}  // namespace tamsel
