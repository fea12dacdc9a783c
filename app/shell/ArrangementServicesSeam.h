#pragma once

#include <functional>
#include <string>

#include "app/shell/InertNotice.h"
#include "core/DisplayArea.h"
#include "core/Geometry.h"

namespace tamsel {

// How the coordinator reaches window arrangement: layouts, edge snapping, workspaces, window
// rules, display memory and profiles. The inert stand-ins place no window and switch nothing.

class LayoutServiceSeam {
public:
    virtual ~LayoutServiceSeam() = default;
};

class EdgeSnapWatcherSeam {
public:
    virtual ~EdgeSnapWatcherSeam() = default;
    bool isEnabled = false;
    std::function<bool()> allowsQuarters;
    // Starts or stops watching drags for `isEnabled`.
    virtual void restart() = 0;
};

class WorkspaceEngineSeam {
public:
    virtual ~WorkspaceEngineSeam() = default;
    std::function<Rect(const DisplayArea&)> workArea;
};

class WindowRuleServiceSeam {
public:
    virtual ~WindowRuleServiceSeam() = default;
    std::function<Rect(const DisplayArea&)> workArea;
    std::function<bool()> isActive;
    virtual void windowsChanged() = 0;
    virtual void displaysChanged() = 0;
    virtual void resetTracking() = 0;
};

class DisplayRestoreServiceSeam {
public:
    virtual ~DisplayRestoreServiceSeam() = default;
    std::function<Rect(const DisplayArea&)> workArea;
    std::function<bool()> isActive;
    // Takes the current display set as its baseline.
    virtual void start() = 0;
    virtual void displaysWillChange() = 0;
    virtual void displaysChanged() = 0;
};

class ProfileServiceSeam {
public:
    virtual ~ProfileServiceSeam() = default;
    std::function<bool()> isActive;
    std::function<void(const std::string& workspaceID)> restoreWorkspace;
    virtual void start() = 0;
    // Schedules the check of the automatic switches through the service's debouncer.
    virtual void scheduleEvaluation() = 0;
};

class InertLayoutService : public LayoutServiceSeam {};

class InertEdgeSnapWatcher : public EdgeSnapWatcherSeam {
public:
    explicit InertEdgeSnapWatcher(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "edge snapping") {}
    void restart() override {
        if (isEnabled) notice_();
    }

private:
    InertNotice notice_;
};

class InertWorkspaceEngine : public WorkspaceEngineSeam {};

class InertWindowRuleService : public WindowRuleServiceSeam {
public:
    explicit InertWindowRuleService(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "window rules") {}
    void windowsChanged() override { notice_(); }
    void displaysChanged() override { notice_(); }
    void resetTracking() override {}

private:
    InertNotice notice_;
};

class InertDisplayRestoreService : public DisplayRestoreServiceSeam {
public:
    explicit InertDisplayRestoreService(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "display memory") {}
    void start() override { notice_(); }
    void displaysWillChange() override {}
    void displaysChanged() override { notice_(); }

private:
    InertNotice notice_;
};

class InertProfileService : public ProfileServiceSeam {
public:
    explicit InertProfileService(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "taskbar profiles") {}
    void start() override { notice_(); }
    void scheduleEvaluation() override {}

private:
    InertNotice notice_;
};

}  // namespace tamsel
