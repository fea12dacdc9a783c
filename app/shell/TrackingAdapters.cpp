/*
 * Connects the tracking services' callbacks to those of the interfaces. Each service callback is
 * set once, in the constructor, and forwards to the adapter's own, which is looked up at every
 * call, so the owner can set or replace it later.
 */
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
    // The timer is stopped before it is released, and calling this with no timer does nothing.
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
    // Questions from the service need an answer even when nobody has set a callback: by default no
    // application is hidden and none is frontmost.
    service.isAppHidden = [this](int32_t pid) { return isAppHidden ? isAppHidden(pid) : false; };
    service.frontmostPID = [this] { return frontmostPID ? frontmostPID() : std::optional<int32_t>(); };
}

WindowActionsAdapter::WindowActionsAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                                           WindowRegistry& windows, AppRegistry& apps,
                                           std::function<void(const std::string&)> recordLaunch)
    : service(platform, diagnostics, windows, apps) {
    // Moved straight into the service, so unlike the other callbacks it cannot be replaced through
    // the adapter.
    service.recordLaunch = std::move(recordLaunch);
}

FullScreenWatcherAdapter::FullScreenWatcherAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : service(platform, diagnostics) {
    service.onChange = [this] {
        if (onChange) onChange();
    };
    // Without callbacks the service sees no displays and no applications to hide for.
    service.displays = [this] { return displays ? displays() : std::vector<DisplayArea>{}; };
    service.alwaysHideFor = [this] { return alwaysHideFor ? alwaysHideFor() : std::set<std::string>{}; };
}

}  // namespace tamsel
