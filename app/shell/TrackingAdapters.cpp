#include "app/shell/TrackingAdapters.h"

namespace tamsel {

PermissionAdapter::PermissionAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : service(platform, diagnostics) {
    // The adapter owns the service, so the callback cannot outlive it.
    service.onChange = [this](bool trusted) {
        if (onChange) onChange(trusted);
    };
}

void PermissionAdapter::stopPolling() {
    if (service.timer) service.timer->invalidate();
    service.timer.reset();
}

WindowRegistryAdapter::WindowRegistryAdapter(const platform::Platform& platform, AccessibilityPermission& permission)
    : service(platform, permission) {
    service.onChange = [this] {
        if (onChange) onChange();
    };
    service.onWindowGeometryEvent = [this](int32_t pid, const platform::AXUIElement& window) {
        if (onWindowGeometryEvent) onWindowGeometryEvent(pid, window);
    };
    service.isAppHidden = [this](int32_t pid) { return isAppHidden ? isAppHidden(pid) : false; };
    service.frontmostPID = [this] { return frontmostPID ? frontmostPID() : std::optional<int32_t>(); };
}

std::vector<TrackedWindow> WindowRegistryAdapter::trackedWindows() const {
    std::vector<TrackedWindow> windows;
    for (const LiveWindow& window : service.allWindows())
        windows.push_back({window.record.id, window.element, window.record.minimized, window.onCurrentSpace});
    return windows;
}

}  // namespace tamsel
