#pragma once

#include <string>

#include "app/shell/InertNotice.h"

namespace tamsel {

// How the coordinator reaches the first-run wizard, the update check and What's New.

class UpdateCheckerSeam {
public:
    virtual ~UpdateCheckerSeam() = default;
    // The launch-time automatic check.
    virtual void checkIfDue() = 0;
};

class WhatsNewControllerSeam {
public:
    virtual ~WhatsNewControllerSeam() = default;
    virtual void showIfNeeded(const std::string& shortVersion, bool onboardingCompleted) = 0;
};

// The first-run window; the wizard finishes through `AppCoordinator::finishOnboarding`.
class OnboardingWindowSeam {
public:
    enum class Step { theme, permission };
    virtual ~OnboardingWindowSeam() = default;
    // Creates the window titled `title` at `step`, centred; the coordinator then brings it
    // forward.
    virtual void open(const std::string& title, Step step) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

class InertUpdateChecker : public UpdateCheckerSeam {
public:
    explicit InertUpdateChecker(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "update check") {}
    void checkIfDue() override { notice_(); }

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
    void open(const std::string&, Step) override { notice_(); }
    void close() override {}
    bool isOpen() const override { return false; }

private:
    InertNotice notice_;
};

}  // namespace tamsel
