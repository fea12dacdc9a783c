#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/tracking/DisplayInfo.h"
#include "core/Date.h"
#include "core/DisplayArea.h"
#include "core/DisplayHint.h"
#include "core/Geometry.h"
#include "core/LayoutTemplate.h"
#include "core/NormalizedRect.h"
#include "core/ProfileConfig.h"
#include "core/Signal.h"
#include "core/Uuid.h"
#include "core/WindowRule.h"
#include "core/WorkspaceMatcher.h"
#include "core/WorkspaceRestoreReport.h"
#include "core/WorkspaceSnapshot.h"
#include "platform/Accessibility.h"

namespace tamsel {

// How the coordinator reaches window arrangement: layouts, edge snapping, workspaces, window
// rules, display memory and profiles.

// The user's own split layouts, in "layouts.json".
class LayoutServiceSeam {
public:
    virtual ~LayoutServiceSeam() = default;
    // In the user's order, the order of the file.
    Published<std::vector<LayoutTemplate>> custom;
    // Replaces the template with the same id, or appends it; then writes the file.
    virtual void save(const LayoutTemplate& layout) = 0;
    // Removes every template with that id and writes the file.
    virtual void deleteLayout(const std::string& id) = 0;
};

// A window a drag may move: its element, and its id when the window registry knows it.
struct SnapWindow {
    platform::AXUIElement element;
    std::optional<std::string> id;
};

class EdgeSnapWatcherSeam {
public:
    virtual ~EdgeSnapWatcherSeam() = default;
    bool isEnabled = false;
    std::function<bool()> allowsQuarters;
    // The focused window of the frontmost application; none when that is this program.
    std::function<std::optional<SnapWindow>()> frontWindow = [] { return std::optional<SnapWindow>(); };
    // The displays in the display coordinator's order.
    std::function<std::vector<DisplayInfo>()> displays = [] { return std::vector<DisplayInfo>(); };
    // The usable part of a display (top-left origin).
    std::function<Rect(const DisplayArea&)> workArea = [](const DisplayArea& area) { return area.visibleFrame; };
    // Performs a snap: the window, its id, the frame it goes to and the frame it had when the
    // drag took it (top-left origin).
    std::function<void(const platform::AXUIElement& element, const std::optional<std::string>& id, const Rect& frame,
                       const std::optional<Rect>& startFrame)>
        onSnap = [](const platform::AXUIElement&, const std::optional<std::string>&, const Rect&,
                    const std::optional<Rect>&) {};
    // Starts or stops watching drags for `isEnabled`.
    virtual void restart() = 0;
};

// Saved workspaces, in "workspaces.json", captured from and restored onto the live windows.
class WorkspaceEngineSeam {
public:
    virtual ~WorkspaceEngineSeam() = default;
    // In file order; new ones are appended.
    Published<std::vector<WorkspaceSnapshot>> snapshots;
    std::function<Rect(const DisplayArea&)> workArea;
    // The windows of the current desktop, not stored.
    virtual WorkspaceSnapshot capture(const std::string& name) = 0;
    virtual void add(const WorkspaceSnapshot& snapshot) = 0;
    // Takes the windows and date of `snapshot`, keeping the stored id, name and position.
    virtual void update(const Uuid& id, const WorkspaceSnapshot& snapshot) = 0;
    virtual void rename(const Uuid& id, const std::string& name) = 0;
    virtual void deleteWorkspace(const Uuid& id) = 0;
    // Bundle identifiers of the snapshot's applications that are not running.
    virtual std::vector<std::string> missingApps(const WorkspaceSnapshot& snapshot) = 0;
    // Moves the live windows where the snapshot says, after waiting on the run loop for the
    // applications' windows; `done` gets the report on the main loop, unless the engine is gone.
    virtual void restore(const WorkspaceSnapshot& snapshot, bool openMissingApps,
                         std::function<void(const WorkspaceRestoreReport&)> done) = 0;
    virtual std::vector<WorkspaceMatcher::Candidate> candidates() = 0;
};

// Where a window stands: its frame as fractions of its display's work area, and that display.
struct RulePlacement {
    NormalizedRect frame;
    std::optional<DisplayHint> display;
    friend bool operator==(const RulePlacement&, const RulePlacement&) = default;
};

class WindowRuleServiceSeam {
public:
    virtual ~WindowRuleServiceSeam() = default;
    // In the user's order, the order of "rules.json".
    Published<std::vector<WindowRule>> rules;
    std::function<Rect(const DisplayArea&)> workArea;
    std::function<bool()> isActive;
    virtual void windowsChanged() = 0;
    virtual void displaysChanged() = 0;
    virtual void resetTracking() = 0;
    // Replaces the rule with the same id, or appends it; then writes the rules.
    virtual void save(const WindowRule& rule) = 0;
    // Removes every rule with that id and writes the rules.
    virtual void deleteRule(const Uuid& id) = 0;
    virtual void setEnabled(const Uuid& id, bool enabled) = 0;
    // A rule that places the window's application where the window stands now, not stored;
    // none when the window, its application or its display cannot be found.
    virtual std::optional<WindowRule> makeRule(const std::string& windowID) = 0;
    // Places every open window the rule matches; answers how many stand where it says.
    virtual int applyNow(const WindowRule& rule) = 0;
    // Where the application's frontmost window stands.
    virtual std::optional<RulePlacement> currentPlacement(const std::string& bundleID) = 0;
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
    // Replaces the pending recording by one `seconds` from now.
    virtual void scheduleRecord(double seconds) = 0;
    // The display set the service believes is connected (sorted ids).
    virtual const std::vector<std::string>& currentIDs() const = 0;
    // No recording before this moment.
    virtual Date pausedUntil() const = 0;
};

// Why a profile is applied: the user chose it, or its conditions did.
enum class ProfileSwitchReason { manual, automatic };

// Taskbar profiles, in "profiles.json", applied by hand or switched by their conditions.
class ProfileServiceSeam {
public:
    virtual ~ProfileServiceSeam() = default;
    Published<ProfileConfig> config;
    std::function<bool()> isActive;
    std::function<void(const Uuid& workspaceID)> restoreWorkspace;
    virtual void start() = 0;
    // Ends the timer and a pending check, when the program stops.
    virtual void stop() = 0;
    // Schedules the check of the automatic switches through the service's debouncer.
    virtual void scheduleEvaluation() = 0;
    // One automatic check, now.
    virtual void evaluate() = 0;
    virtual void apply(const Uuid& id, ProfileSwitchReason reason) = 0;
    // A profile of the current settings, appended and made the active one.
    virtual TaskbarProfile addProfileFromCurrentSettings(const std::string& name) = 0;
    // Replaces the profile with the same id, or appends it; then writes and rechecks.
    virtual void save(const TaskbarProfile& profile) = 0;
    // Writes the configuration, forgets the last automatic choice and schedules a check.
    virtual void saveAndRecheck() = 0;
    virtual void updateFromCurrentSettings(const Uuid& id) = 0;
    virtual void deleteProfile(const Uuid& id) = 0;
    // Moves the profile by `offset` places (-1 up, 1 down), kept within the list.
    virtual void move(const Uuid& id, int offset) = 0;
};

}  // namespace tamsel
