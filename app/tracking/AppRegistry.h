#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/RunningApp.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

namespace tamsel {

// The regular applications running besides this one, in a stable order: the order the
// registry first saw them, newcomers by launch date. It follows the workspace's launch,
// terminate, activate, deactivate, hide and unhide notifications and tells its owner when the
// list changed or an application became active. One per process, owned by the coordinator,
// which sets the callbacks before `start`. Main thread.
class AppRegistry {
public:
    using Handle = std::shared_ptr<platform::RunningApplication>;

    explicit AppRegistry(const platform::Platform& platform);
    ~AppRegistry();
    AppRegistry(const AppRegistry&) = delete;
    AppRegistry& operator=(const AppRegistry&) = delete;

    // Called after `apps` was replaced.
    std::function<void()> onChange;
    // Called with the application the workspace reports active, before the refresh that follows.
    std::function<void(const Handle&)> onActivate;

    // Observes the six workspace notifications and refreshes once. Called once.
    void start();
    // Rebuilds `instances` and `order`, and `apps` when the list differs.
    void refresh();

    // The record of one process of `instances`; none when the map has no entry for it.
    static std::optional<RunningApp> record(int32_t pid, const std::map<int32_t, Handle>& instances);

    const std::vector<RunningApp>& apps() const { return apps_; }
    // Changes whenever `apps` was replaced: a reader holding a copy of this revision holds
    // what `apps` holds.
    uint64_t appsRevision() const { return appsRevision_; }
    // One handle per process of `apps`.
    const std::map<int32_t, Handle>& instances() const { return instances_; }
    // The handle of a listed process, or null.
    Handle instance(int32_t pid) const;
    // The process ids of `apps`, in the same order.
    const std::vector<int32_t>& order() const { return order_; }
    int32_t ownPID() const { return ownPID_; }

private:
    void handle(const std::string& name, const Handle& application);
    // Rebuilds `instances` and `order` from the kept handles.
    void reorder(const std::vector<Handle>& kept);

    platform::Platform platform_;
    std::vector<RunningApp> apps_;
    uint64_t appsRevision_ = 0;
    std::map<int32_t, Handle> instances_;
    std::vector<int32_t> order_;
    // The handles `instances` and `order` were built from, in the workspace's order.
    std::vector<Handle> kept_;
    // Reused by every refresh, so that an unchanged list allocates no new buffers.
    std::vector<Handle> keptScratch_;
    std::vector<platform::ObserverToken> observers_;
    int32_t ownPID_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
