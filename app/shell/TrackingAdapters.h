/*
 * Wraps the concrete tracking services so that the coordinator can work with interfaces alone.
 * Most methods pass the call straight to the service held as a member, and events travel back
 * through callbacks wired in the constructors. The order of construction matters: the window
 * registry takes the permission service by reference, and the window actions take the window
 * registry.
 */
#pragma once

#include <functional>
#include <string>

#include "app/shell/TrackingSeam.h"
#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/FullScreenWatcher.h"
#include "app/tracking/WindowActions.h"
#include "app/tracking/WindowRegistry.h"

namespace tamsel {

// The tracking services that are built, behind the coordinator's interfaces.

class PermissionAdapter : public AccessibilityPermissionSeam {
public:
    PermissionAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    // Reads the service's current value at each call and keeps no copy that could go stale.
    bool isTrusted() const override { return service.isTrusted.get(); }
    void startPolling() override { service.startPolling(); }
    void stopPolling() override;

    // Public because other services are built on the concrete type, which the interface does not
    // expose.
    AccessibilityPermission service;
};

class WindowRegistryAdapter : public WindowRegistrySeam {
public:
    WindowRegistryAdapter(const platform::Platform& platform, AccessibilityPermission& permission);
    void start(const std::vector<int32_t>& pids) override { service.start(pids); }
    void stop() override { service.stop(); }
    bool isRunning() const override { return service.isRunning(); }
    bool hasLoaded() const override { return service.hasLoaded(); }
    void track(const std::vector<int32_t>& pids) override { service.track(pids); }
    void scheduleRefresh(const std::vector<int32_t>& pids) override { service.scheduleRefresh(pids); }
    const std::map<int32_t, std::vector<LiveWindow>>& windowsByPID() const override { return service.windowsByPID(); }

    // WindowActionsAdapter takes this type by reference, so it has to exist before the actions are
    // built.
    WindowRegistry service;
};

class WindowActionsAdapter : public WindowActionsSeam {
public:
    // Launches by identifier are told to `recordLaunch`.
    WindowActionsAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics, WindowRegistry& windows,
                         AppRegistry& apps, std::function<void(const std::string&)> recordLaunch);
    bool activate(const std::string& windowID) override { return service.activate(windowID); }
    void minimize(const std::string& windowID) override { service.minimize(windowID); }
    void activateApp(int32_t pid) override { service.activateApp(pid); }
    void launchApp(const std::optional<std::string>& bundleID, const std::optional<std::string>& path,
                   bool newInstance) override {
        service.launchApp(bundleID, path, newInstance);
    }

    WindowActions service;
};

class FullScreenWatcherAdapter : public FullScreenWatcherSeam {
public:
    FullScreenWatcherAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    // Returned by value: a set the caller already holds does not follow later changes, so it has
    // to ask again after an evaluation.
    std::set<std::string> coveredDisplayIDs() const override { return service.coveredDisplayIDs; }
    void start() override { service.start(); }
    void stop() override { service.stop(); }
    void evaluate() override { service.evaluate(); }

    FullScreenWatcher service;
};

class QuickLookPanelAdapter : public QuickLookPanelSeam {
public:
    explicit QuickLookPanelAdapter(const platform::Platform& platform) : platform_(platform) {}
    // Asks afresh each time and keeps no panel between calls, so an empty result says only that
    // there is none right now.
    std::optional<QuickLookPanel> current() override { return QuickLookPanel::current(platform_); }

private:
    platform::Platform platform_;
};

}  // namespace tamsel
