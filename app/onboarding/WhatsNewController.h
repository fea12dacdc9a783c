#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/onboarding/WhatsNewView.h"
#include "app/shell/OnboardingServicesSeam.h"
#include "platform/Platform.h"

namespace tamsel {

class DiagnosticsCenter;

// The window the notes are shown in: titled, closable, centred, not released when closed.
class WhatsNewWindowSeam {
public:
    virtual ~WhatsNewWindowSeam() = default;
    // Makes the window with `title` around `view` and brings it key and front.
    virtual void show(const std::string& title, WhatsNewView view) = 0;
    virtual void close() = 0;
};

// Shows, once per version, the notes of the versions installed since the user last ran the
// program. Remembers the last version it looked at under "whatsNew.lastSeenVersion". Main
// thread.
class WhatsNewController final : public WhatsNewControllerSeam {
public:
    static constexpr const char* lastSeenVersionKey = "whatsNew.lastSeenVersion";
    // The version assumed for a user whose earlier version stored nothing.
    static constexpr const char* baselineVersion = "0.1.6";
    static constexpr size_t noteLimit = 3;

    using WindowMaker = std::function<std::unique_ptr<WhatsNewWindowSeam>()>;

    // `localization` is the interface localization of this run.
    WhatsNewController(const platform::Platform& platform, DiagnosticsCenter& diagnostics, std::string localization,
                       WindowMaker makeWindow);

    void showIfNeeded(const std::string& version, bool onboardingCompleted) override;
    void showWindow(std::vector<ReleaseNote> notes, const std::string& version);
    void closeWindow();

    // The window while the controller keeps it.
    WhatsNewWindowSeam* window() const { return window_.get(); }

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::string localization_;
    WindowMaker makeWindow_;
    std::unique_ptr<WhatsNewWindowSeam> window_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
