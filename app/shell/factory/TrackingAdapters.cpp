/*
 * Connects the callbacks of the tracking services to those of the coordinator's interfaces. Each
 * hook looks up the adapter's own function when it fires, so the owner may set or change it after
 * construction, and an unset one is skipped or answered with an empty value. Hooks on shared
 * services also check that the adapter still lives.
 */
#include "app/shell/factory/TrackingAdapters.h"

namespace tamsel {

namespace {

// The service outlives the adapter: its reports reach the adapter's owner only while the
// adapter lives.
template <class F>
auto whileAlive(const std::shared_ptr<int>& alive, F body) {
    // Holds the token weakly, so the service does not keep it alive. Results of `body` are
    // dropped, so this suits reports but not questions.
    return [token = std::weak_ptr<int>(alive), body](auto&&... args) {
        if (!token.expired()) body(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

PermissionAdapter::PermissionAdapter(AccessibilityPermission& service) : service_(service) {
    service_.onChange = whileAlive(alive_, [this](bool trusted) {
        if (onChange) onChange(trusted);
    });
    trustObserver_ = service_.isTrusted.changed.connect([this](const bool& trusted) { trustChanged.emit(trusted); });
}

void PermissionAdapter::stopPolling() {
    // Without a timer, as on a second call, nothing happens.
    if (service_.timer) service_.timer->invalidate();
    service_.timer.reset();
}

WindowRegistryAdapter::WindowRegistryAdapter(WindowRegistry& service) : service_(service) {
    service_.onChange = whileAlive(alive_, [this] {
        if (onChange) onChange();
    });
    service_.onWindowGeometryEvent = whileAlive(alive_, [this](int32_t pid, const platform::AXUIElement& window) {
        if (onWindowGeometryEvent) onWindowGeometryEvent(pid, window);
    });
    std::weak_ptr<int> token = alive_;
    // Questions need an answer even after the adapter is gone: false here, no process below.
    service_.isAppHidden = [this, token](int32_t pid) { return !token.expired() && isAppHidden && isAppHidden(pid); };
    service_.frontmostPID = [this, token] {
        return !token.expired() && frontmostPID ? frontmostPID() : std::optional<int32_t>();
    };
}

WindowActionsAdapter::WindowActionsAdapter(WindowActions& service, std::function<void(const std::string&)> recordLaunch)
    : service_(service) {
    // Captures the function, not the adapter, yet the token still ends the reports.
    service_.recordLaunch = whileAlive(alive_, [record = std::move(recordLaunch)](const std::string& bundleID) {
        if (record) record(bundleID);
    });
}

FullScreenWatcherAdapter::FullScreenWatcherAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : service_(platform, diagnostics) {
    // No token needed: the watcher is a member and goes with the adapter.
    service_.onChange = [this] {
        if (onChange) onChange();
    };
    service_.displays = [this] { return displays ? displays() : std::vector<DisplayArea>{}; };
    service_.alwaysHideFor = [this] { return alwaysHideFor ? alwaysHideFor() : std::set<std::string>{}; };
    service_.alwaysHideForRevision = [this] {
        return alwaysHideForRevision ? alwaysHideForRevision() : std::optional<uint64_t>{};
    };
}

WindowFitterAdapter::WindowFitterAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : service_(platform, diagnostics) {
    service_.zones = [this] { return zones ? zones() : std::vector<TaskbarZone>{}; };
}

}  // namespace tamsel
