#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/WindowActions.h"
#include "app/tracking/WindowRegistry.h"
#include "platform/Platform.h"

namespace tamsel {

// Saves the windows of the current desktop as named workspaces in "workspaces.json" and brings
// one back: it may open the applications that are not running (without activating them), waits
// on the run loop for enough windows of each application, pairs the saved placements with the
// live windows and moves them through the window actions. A restore is a chain of continuations
// on the main run loop, never a blocking wait; restores are not serialized. Main thread.
class WorkspaceEngine final : public WorkspaceEngineSeam {
public:
    static constexpr const char* fileName = "workspaces.json";
    // Between two readiness checks.
    static constexpr double pollInterval = 0.5;
    // How long a restore waits for windows: with applications being opened, and without.
    static constexpr double openingDeadline = 12;
    static constexpr double deadline = 1;

    WorkspaceEngine(const platform::Platform& platform, DiagnosticsCenter& diagnostics, WindowRegistry& windows,
                    AppRegistry& apps, WindowActions& actions, DisplayCoordinator& displays);
    WorkspaceEngine(const WorkspaceEngine&) = delete;
    WorkspaceEngine& operator=(const WorkspaceEngine&) = delete;

    WorkspaceSnapshot capture(const std::string& name) override;
    void add(const WorkspaceSnapshot& snapshot) override;
    void update(const Uuid& id, const WorkspaceSnapshot& snapshot) override;
    void rename(const Uuid& id, const std::string& name) override;
    void deleteWorkspace(const Uuid& id) override;
    std::vector<std::string> missingApps(const WorkspaceSnapshot& snapshot) override;
    void restore(const WorkspaceSnapshot& snapshot, bool openMissingApps,
                 std::function<void(const WorkspaceRestoreReport&)> done) override;
    std::vector<WorkspaceMatcher::Candidate> candidates() override;

private:
    struct Restore;
    void refreshAll();
    void waitForWindows(std::shared_ptr<Restore> run);
    bool isReady(const Restore& run);
    void place(std::shared_ptr<Restore> run);
    void write();

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    WindowRegistry& windows_;
    AppRegistry& apps_;
    WindowActions& actions_;
    DisplayCoordinator& displays_;
    // The restores waiting on the run loop hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
