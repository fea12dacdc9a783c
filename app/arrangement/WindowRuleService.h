#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/support/Debouncer.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/WindowActions.h"
#include "app/tracking/WindowRegistry.h"
#include "core/NewWindowTracker.h"
#include "core/WindowRule.h"
#include "platform/Platform.h"

namespace tamsel {

// Keeps the user's window rules in "rules.json" and acts on them: each window an application
// opens is placed once by its rule 0.35 s after it shows up, the open windows again 1.5 s after
// the displays stop changing when their rule asks for it, and every matching window on demand.
// Windows open when tracking starts are never placed. It moves windows only through the window
// actions. Main thread.
class WindowRuleService final : public WindowRuleServiceSeam {
public:
    static constexpr double newWindowDelay = 0.35;
    static constexpr double displayChangeDelay = 1.5;
    // A window this close to its target in every edge and side is left alone.
    static constexpr double moveTolerance = 4;
    static constexpr const char* fileName = "rules.json";

    WindowRuleService(const platform::Platform& platform, DiagnosticsCenter& diagnostics, WindowRegistry& windows,
                      AppRegistry& apps, WindowActions& actions, DisplayCoordinator& displays);
    WindowRuleService(const WindowRuleService&) = delete;
    WindowRuleService& operator=(const WindowRuleService&) = delete;

    void windowsChanged() override;
    void displaysChanged() override;
    void resetTracking() override;
    void save(const WindowRule& rule) override;
    void deleteRule(const Uuid& id) override;
    void setEnabled(const Uuid& id, bool enabled) override;
    std::optional<WindowRule> makeRule(const std::string& windowID) override;
    int applyNow(const WindowRule& rule) override;
    std::optional<RulePlacement> currentPlacement(const std::string& bundleID) override;

    // Shared by the operations above.
    std::optional<RulePlacement> placement(const std::string& windowID);
    bool apply(const WindowRule& rule, const std::string& windowID);
    void applyToNewWindows(const std::vector<std::string>& windowIDs);
    void reapplyAfterDisplayChange();

    const NewWindowTracker& tracker() const { return tracker_; }
    bool hasPendingReapply() const { return displayDebounce_.work && !displayDebounce_.work->isCancelled(); }

private:
    std::optional<Rect> currentFrame(const std::string& windowID) const;
    std::optional<std::string> bundleID(int32_t pid) const;
    void write();

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    WindowRegistry& windows_;
    AppRegistry& apps_;
    WindowActions& actions_;
    DisplayCoordinator& displays_;
    NewWindowTracker tracker_;
    // The ids revision of each running process whose windows the tracker was given at the last
    // look: they are all among the ids it has seen, and are not given again until they change.
    std::vector<std::pair<int32_t, uint64_t>> givenRevisions_;  // ascending by process
    // What the last look was made of. While no window id came or went, the same processes run
    // and the last look gave no process that had stopped, a look would find no new window.
    struct LastLook {
        uint64_t windowIDsRevision = 0;
        std::vector<int32_t> order;
        bool gaveStopped = false;
    };
    std::optional<LastLook> lastLook_;
    // The lists of a look, kept so that a look allocates nothing anew.
    struct Looks {
        std::vector<int32_t> running;
        std::vector<const WindowRecord*> records;
        std::vector<std::pair<int32_t, uint64_t>> given;
    } looks_;
    Debouncer displayDebounce_;
    // The delayed placements hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
