#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/WindowActions.h"
#include "app/tracking/WindowRegistry.h"
#include "core/DisplayLayoutMemory.h"
#include "core/WorkspaceMatcher.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// Remembers where the windows stand for each set of two or more displays, in
// "display-layouts.json", and when a display of a remembered set is connected again moves the
// windows that stood on it back, 1.2 s after the change. Recording waits until display changes
// and window-list changes have settled, so the system's own moves are not taken for the
// user's. Main thread.
class DisplayRestoreService final : public DisplayRestoreServiceSeam {
public:
    static constexpr double pauseAfterDisplayChange = 5.0;
    static constexpr double restoreDelay = 1.2;
    // How long after the end of a pause a postponed recording runs.
    static constexpr double afterPause = 0.5;
    static constexpr const char* fileName = "display-layouts.json";

    DisplayRestoreService(const platform::Platform& platform, DiagnosticsCenter& diagnostics, WindowRegistry& windows,
                          AppRegistry& apps, WindowActions& actions, DisplayCoordinator& displays);
    ~DisplayRestoreService() override;
    DisplayRestoreService(const DisplayRestoreService&) = delete;
    DisplayRestoreService& operator=(const DisplayRestoreService&) = delete;

    void start() override;
    void displaysWillChange() override;
    void displaysChanged() override;
    void scheduleRecord(double seconds) override;
    const std::vector<std::string>& currentIDs() const override { return currentIDs_; }
    Date pausedUntil() const override { return pausedUntil_; }

    void record();
    void restore(const DisplayLayout& layout, const std::set<std::string>& added);
    std::vector<WorkspaceMatcher::Candidate> liveCandidates() const;

    const DisplayLayoutMemory& memory() const { return memory_; }
    bool hasPendingRecord() const { return recordWork_ != nullptr; }

private:
    std::vector<std::string> displaySet() const;
    // Writes the memory to its file, encoding only the windows of layouts whose text is not kept.
    void save();

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    WindowRegistry& windows_;
    AppRegistry& apps_;
    WindowActions& actions_;
    DisplayCoordinator& displays_;
    DisplayLayoutMemory memory_;
    std::vector<std::string> currentIDs_;
    Date pausedUntil_{-1e12};
    std::shared_ptr<platform::WorkItem> recordWork_;
    // The file text of the windows of each remembered layout, by its display set. A recording
    // that changes only titles, which the file leaves out, keeps it.
    std::map<std::vector<std::string>, std::string> windowsText_;
    // The pending recording and the delayed restore hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
