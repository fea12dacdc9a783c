#pragma once

#include "app/shell/TrackingSeam.h"
#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/WindowRegistry.h"

namespace tamsel {

// The tracking services that are built, behind the coordinator's interfaces.

class PermissionAdapter : public AccessibilityPermissionSeam {
public:
    PermissionAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    bool isTrusted() const override { return service.isTrusted.get(); }
    void startPolling() override { service.startPolling(); }
    void stopPolling() override;

    AccessibilityPermission service;
};

class WindowRegistryAdapter : public WindowRegistrySeam {
public:
    WindowRegistryAdapter(const platform::Platform& platform, AccessibilityPermission& permission);
    void start(const std::vector<int32_t>& pids) override { service.start(pids); }
    void stop() override { service.stop(); }
    bool isRunning() const override { return service.isRunning(); }
    std::vector<TrackedWindow> trackedWindows() const override;

    WindowRegistry service;
};

}  // namespace tamsel
