/*
 * Keeps a published copy of the system's accessibility trust state, which a repeating main-loop
 * timer compares with a fresh reading.
 */
#include "app/tracking/AccessibilityPermission.h"

#include "platform/Accessibility.h"

namespace tamsel {

AccessibilityPermission::AccessibilityPermission(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : isTrusted(platform.accessibility->isProcessTrusted()), platform_(platform), diagnostics_(diagnostics) {}

AccessibilityPermission::~AccessibilityPermission() {
    if (timer) timer->invalidate();
}

void AccessibilityPermission::startPolling() {
    // Without this a second call would leave the earlier timer running beside the new one.
    if (timer) timer->invalidate();
    timer = platform_.mainLoop->scheduleTimer(pollInterval, true, [this, alive = std::weak_ptr<int>(alive_)] {
        // The weak pointer expires with the object, so a late tick does not touch it.
        if (alive.lock()) refresh();
    });
}

void AccessibilityPermission::refresh() {
    const bool trusted = platform_.accessibility->isProcessTrusted();
    if (trusted == isTrusted.get()) return;
    // Published before `onChange` runs, so the callback already reads the new state.
    isTrusted.set(trusted);
    diagnostics_.info(std::string("accessibility permission ") + (trusted ? "granted" : "revoked"));
    diagnostics_.record(trusted ? OrrinEvent::permissionGranted : OrrinEvent::permissionDenied, "accessibility");
    if (onChange) onChange(trusted);
}

}  // namespace tamsel
