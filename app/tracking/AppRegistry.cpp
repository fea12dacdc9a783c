#include "app/tracking/AppRegistry.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/ProcessInfo.h"
#include "platform/RunLoop.h"

namespace tamsel {

namespace {

// The last path component without its extension: the bundle's file name.
std::string bundleFileName(const std::string& path) {
    std::string_view p = path;
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    const auto slash = p.rfind('/');
    std::string_view name = slash == std::string_view::npos ? p : p.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

// The localized name, else the bundle's file name, else "?".
std::string shownName(std::optional<std::string> localized, const std::optional<std::string>& bundlePath) {
    if (localized) return std::move(*localized);
    if (bundlePath) return bundleFileName(*bundlePath);
    return "?";
}

// Sets `field` to `value` unless it holds it already; true when it changed.
template <typename T>
bool update(T& field, T&& value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

// Reads the process into `r`, field by field; true when any field changed. A field that reads
// the same keeps its storage, so an unchanged record is compared, not made again.
bool read(RunningApp& r, const platform::RunningApplication& app) {
    bool changed = update(r.processID, app.processIdentifier());
    changed |= update(r.bundleID, app.bundleIdentifier());
    auto path = app.bundlePath();
    auto name = shownName(app.localizedName(), path);
    changed |= update(r.bundlePath, std::move(path));
    changed |= update(r.name, std::move(name));
    changed |= update(r.isActive, app.isActive());
    changed |= update(r.isHidden, app.isHidden());
    return changed;
}

}  // namespace

AppRegistry::AppRegistry(const platform::Platform& platform)
    : platform_(platform), ownPID_(static_cast<int32_t>(platform.processInfo->processIdentifier())) {}

AppRegistry::~AppRegistry() {
    for (const auto token : observers_) platform_.workspaceNotifications->removeObserver(token);
}

void AppRegistry::start() {
    static constexpr const char* names[] = {
        platform::NotificationName::didLaunchApplication,   platform::NotificationName::didTerminateApplication,
        platform::NotificationName::didActivateApplication, platform::NotificationName::didDeactivateApplication,
        platform::NotificationName::didHideApplication,     platform::NotificationName::didUnhideApplication,
    };
    for (const char* name : names) {
        std::weak_ptr<int> alive = alive_;
        observers_.push_back(platform_.workspaceNotifications->addObserver(
            name, [this, alive](const platform::Notification& notification) {
                if (alive.expired()) return;
                Handle application;
                const auto it = notification.userInfo.find(platform::WorkspaceKey::application);
                if (it != notification.userInfo.end()) {
                    if (const auto pid = it->second.asInteger())
                        application = platform_.workspace->runningApplication(static_cast<int32_t>(*pid));
                }
                // Each notification is handled on its own later turn, after its delivery returned.
                platform_.mainLoop->post([this, alive, name = notification.name, application] {
                    if (alive.expired()) return;
                    handle(name, application);
                });
            }));
    }
    refresh();
}

void AppRegistry::handle(const std::string& name, const Handle& application) {
    if (name == platform::NotificationName::didActivateApplication && application && onActivate) onActivate(application);
    refresh();
}

void AppRegistry::refresh() {
    std::vector<Handle>& kept = keptScratch_;
    kept.clear();
    for (auto& app : platform_.workspace->runningApplications()) {
        if (!app || app->activationPolicy() != platform::ActivationPolicy::regular) continue;
        if (app->processIdentifier() == ownPID_ || app->isTerminated()) continue;
        kept.push_back(std::move(app));
    }

    // The same handles as last time: the map and the order they make are the same too.
    if (kept != kept_) {
        reorder(kept);
        kept_.swap(kept);
    }

    // Most refreshes follow an activation, which flips two records: the list is brought up to
    // date in place rather than made again and compared.
    bool changed = false;
    size_t count = 0;
    for (const auto pid : order_) {
        const auto it = instances_.find(pid);
        if (it == instances_.end() || !it->second) continue;
        if (count == apps_.size()) {
            apps_.emplace_back();
            changed = true;
        }
        changed |= read(apps_[count++], *it->second);
    }
    if (count < apps_.size()) {
        apps_.resize(count);
        changed = true;
    }
    if (!changed) return;
    ++appsRevision_;
    if (onChange) onChange();
}

void AppRegistry::reorder(const std::vector<Handle>& kept) {
    std::map<int32_t, Handle> instances;
    for (const auto& app : kept) instances[app->processIdentifier()] = app;

    std::vector<int32_t> order;
    std::set<int32_t> known;
    for (const auto pid : order_) {
        if (instances.contains(pid) && known.insert(pid).second) order.push_back(pid);
    }

    std::vector<Handle> newcomers;
    for (const auto& app : kept) {
        const auto pid = app->processIdentifier();
        // A process listed twice is one newcomer, placed by its later handle.
        if (known.contains(pid) || instances.at(pid) != app) continue;
        newcomers.push_back(app);
    }
    // No launch date counts as the earliest; equal dates keep the workspace's order.
    std::stable_sort(newcomers.begin(), newcomers.end(), [](const Handle& a, const Handle& b) {
        const auto da = a->launchDate(), db = b->launchDate();
        if (!db) return false;
        if (!da) return true;
        return *da < *db;
    });
    for (const auto& app : newcomers) order.push_back(app->processIdentifier());

    order_ = std::move(order);
    instances_ = std::move(instances);
}

std::optional<RunningApp> AppRegistry::record(int32_t pid, const std::map<int32_t, Handle>& instances) {
    const auto it = instances.find(pid);
    if (it == instances.end() || !it->second) return std::nullopt;
    RunningApp r;
    read(r, *it->second);
    return r;
}

AppRegistry::Handle AppRegistry::instance(int32_t pid) const {
    const auto it = instances_.find(pid);
    return it == instances_.end() ? nullptr : it->second;
}

}  // namespace tamsel
