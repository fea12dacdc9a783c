/*
 * Answers whether the screen may be captured and leads the user to the setting when it may not.
 * The cheap answers come first, the cached grant and the system's preflight, and only then the
 * capture service is probed. A request runs through the system prompt, a forced probe and finally
 * the alert. Callbacks hold a weak reference to alive_, so they do nothing once the object is
 * gone.
 */
#include "app/tracking/ScreenCaptureAccess.h"

#include "app/shell/support/Relaunch.h"
#include "app/tracking/PrivacySettings.h"
#include "core/Localization.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/RunLoop.h"
#include "platform/ScreenCapture.h"
#include "platform/UserDefaults.h"

namespace tamsel {

ScreenCaptureAccess::ScreenCaptureAccess(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {}

void ScreenCaptureAccess::requestScreenCaptureAccess() {
    auto& defaults = platform_.defaults->standard();
    if (defaults.boolValue(requestedKey).value != true) {
        // Stored before the system is asked, so the request is not repeated whatever the answer.
        defaults.set(requestedKey, true);
        if (platform_.screenCapture->requestAccess()) return;
    }
    platform_.mainLoop->post([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.lock()) return;
        checkScreenCaptureAccess(true, [this, alive](bool granted) {
            if (alive.lock() && !granted) showScreenRecordingAlert();
        });
    });
}

void ScreenCaptureAccess::checkScreenCaptureAccess(bool force, std::function<void(bool)> completion) {
    if (screenCaptureGranted || platform_.screenCapture->preflightAccess()) {
        completion(true);
        return;
    }
    const Date now = platform_.clock->now();
    // With a probe at second 100, an unforced call at 110 is still answered no and one at 110.5
    // probes again.
    if (!force && now.timeIntervalSince(lastScreenCaptureProbe) <= probeInterval) {
        completion(false);
        return;
    }
    // Stamped at the start, so unforced calls made while the probe is still running are held back
    // too.
    lastScreenCaptureProbe = now;
    platform_.screenCapture->shareableContent(
        false, true,
        [this, alive = std::weak_ptr<int>(alive_), completion = std::move(completion)](
            std::optional<platform::ShareableContent> content, std::optional<std::string>) {
            // In this case the completion is never called.
            if (!alive.lock()) return;
            // Receiving any content counts as access; the error text is not used.
            screenCaptureGranted = content.has_value();
            completion(screenCaptureGranted);
        });
}

bool ScreenCaptureAccess::isScreenCaptureAllowed() const {
    return screenCaptureGranted || platform_.screenCapture->preflightAccess();
}

void ScreenCaptureAccess::showScreenRecordingAlert() {
    platform_.application->activate(true);
    platform::Alert alert;
    alert.messageText = tr("Allow screen recording for window previews");
    alert.informativeText = tr(
        "Turn on Tamsel in System Settings ▸ Privacy & Security ▸ Screen & System Audio Recording. If it is "
        "already on, reopen Tamsel: macOS applies the change when the app starts. If it still does not work "
        "(for example after building the app again), remove Tamsel from that list with − and add it again.");
    alert.buttons = {tr("Open System Settings"), tr("Reopen Tamsel"), tr("Cancel")};
    const auto response = platform_.alerts->runModal(alert);
    // The index follows the order of the buttons above, so reordering them means changing these
    // branches; Cancel needs none.
    if (response.button == 0) {
        openScreenRecordingSettings(*platform_.workspace);
    } else if (response.button == 1) {
        relaunch(platform_, diagnostics_);
    }
}

}  // namespace tamsel
