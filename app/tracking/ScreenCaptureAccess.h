#pragma once

#include <functional>
#include <memory>

#include "app/shell/support/DiagnosticsCenter.h"
#include "core/Date.h"
#include "platform/Platform.h"

namespace tamsel {

// The screen-recording permission as the thumbnails, the Dock cover, the menu-bar items and
// the settings page see it: the one-time system request, a probe through the capture service
// (at most one every 10 s unless forced), its cached answer, and the alert that explains how
// to grant it. One per process, owned by the coordinator. Main thread.
class ScreenCaptureAccess {
public:
    static constexpr const char* requestedKey = "screenCapture.requested";
    static constexpr double probeInterval = 10.0;

    // The relaunch offered by the alert logs its failure to `diagnostics`.
    ScreenCaptureAccess(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ScreenCaptureAccess(const ScreenCaptureAccess&) = delete;
    ScreenCaptureAccess& operator=(const ScreenCaptureAccess&) = delete;

    // True once a probe succeeded; a later failed probe clears it.
    bool screenCaptureGranted = false;
    // When the last probe started; the distant past before the first.
    Date lastScreenCaptureProbe{-1e300};

    // The system's own request, made once ever ("screenCapture.requested"). When it was made
    // before or answers no, a forced check follows on a later turn and, without access, the
    // alert.
    void requestScreenCaptureAccess();
    // Answers whether capturing is allowed. Known access answers at once (within this call);
    // otherwise, unless forced, an answer within 10 s of the last probe is no at once; else a
    // probe asks the capture service and answers on a later turn.
    void checkScreenCaptureAccess(bool force, std::function<void(bool)> completion);
    // The synchronous check before capturing: a successful probe or the system's preflight.
    bool isScreenCaptureAllowed() const;
    // "Open System Settings", "Reopen Tamsel" (relaunch) or "Cancel", in front of other
    // applications.
    void showScreenRecordingAlert();

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
