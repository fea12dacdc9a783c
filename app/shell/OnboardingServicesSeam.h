#pragma once

#include <string>

#include "app/shell/InertNotice.h"
#include "platform/Bundle.h"
#include "platform/ProcessInfo.h"

namespace tamsel {

// How the coordinator reaches the first-run wizard, the update check and What's New.

// The running program's short version, "0" when its bundle has none.
inline std::string appShortVersion(const platform::ProcessInfo& processInfo) {
    return processInfo.mainBundle().shortVersion().value_or("0");
}

class UpdateCheckerSeam {
public:
    virtual ~UpdateCheckerSeam() = default;
    // The launch-time automatic check.
    virtual void checkIfDue() = 0;
    // Whether the launch-time check is on ("update.autoCheck"; on when missing).
    virtual bool autoCheck() const = 0;
    // Stores the choice; it takes effect at the next launch.
    virtual void setAutoCheck(bool on) = 0;
    // One check of the release feed; a manual one tells the user every outcome. Does nothing
    // while a check runs.
    virtual void check(bool manual) = 0;
};

class WhatsNewControllerSeam {
public:
    virtual ~WhatsNewControllerSeam() = default;
    virtual void showIfNeeded(const std::string& shortVersion, bool onboardingCompleted) = 0;
};

class AppCoordinator;

// The first-run window; the wizard finishes through `AppCoordinator::finishOnboarding`.
class OnboardingWindowSeam {
public:
    enum class Step { theme, permission };
    virtual ~OnboardingWindowSeam() = default;
    // Creates the window titled `title` at `step`, centred, its wizard over `coordinator` (none:
    // no wizard can be made), and brings it forward; a window kept from before only comes
    // forward, at its own step.
    virtual void open(const std::string& title, Step step, AppCoordinator* coordinator) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

class InertUpdateChecker : public UpdateCheckerSeam {
public:
    explicit InertUpdateChecker(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "update check") {}
    void checkIfDue() override { notice_(); }
    bool autoCheck() const override { return true; }
    void setAutoCheck(bool) override { notice_(); }
    void check(bool) override { notice_(); }

private:
    InertNotice notice_;
};

class InertWhatsNewController : public WhatsNewControllerSeam {
public:
    explicit InertWhatsNewController(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "what's new") {}
    void showIfNeeded(const std::string&, bool) override { notice_(); }

private:
    InertNotice notice_;
};

class InertOnboardingWindow : public OnboardingWindowSeam {
public:
    explicit InertOnboardingWindow(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "onboarding window") {}
    void open(const std::string&, Step, AppCoordinator*) override { notice_(); }
    void close() override {}
    bool isOpen() const override { return false; }

private:
    InertNotice notice_;
};

}  // namespace tamsel
