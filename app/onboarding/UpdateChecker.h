#pragma once

#include <memory>
#include <string>

#include "app/shell/OnboardingServicesSeam.h"
#include "core/ReleaseInfo.h"
#include "platform/Http.h"
#include "platform/Platform.h"

namespace tamsel {

class DiagnosticsCenter;

// Tells the user when the maker's release feed names a newer version: once a day at launch
// when automatic checks are on, or on request. It only reads the feed; "Download" opens the
// release's page in the browser. Main thread.
class UpdateChecker final : public UpdateCheckerSeam {
public:
    static constexpr const char* autoCheckKey = "update.autoCheck";
    static constexpr const char* lastCheckKey = "update.lastCheck";
    static constexpr const char* skippedVersionKey = "update.skippedVersion";
    // How old the last successful check must be for the launch-time one.
    static constexpr double checkInterval = 86400;
    // The launch-time check waits this long, so it does not slow the start.
    static constexpr double automaticDelay = 20;

    // Where the feed is read and how long a request may take.
    struct Feed {
        std::string url;
        double timeout = 10;
    };
    // The program's feed: the document on the release host.
    static Feed releaseFeed();

    // Reads the program's feed.
    UpdateChecker(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    UpdateChecker(const platform::Platform& platform, DiagnosticsCenter& diagnostics, Feed feed);

    bool autoCheck() const override { return autoCheck_; }
    void setAutoCheck(bool on) override;
    bool isChecking() const { return isChecking_; }

    void checkIfDue() override;
    void check(bool manual) override;

private:
    void finish(bool manual, const platform::HttpResult& result);
    void fail(bool manual);
    void showUpdateAlert(const ReleaseInfo& release, bool manual);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    Feed feed_;
    bool autoCheck_ = true;
    bool isChecking_ = false;
    // What the delayed check and the fetch hold.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
