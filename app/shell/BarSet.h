#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/BarFactory.h"
#include "app/shell/PendingWork.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/TrackingSeam.h"
#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/TaskbarZone.h"
#include "platform/RunLoop.h"

namespace tamsel {

// One taskbar per display that shows one, kept by display identifier: which displays get a bar,
// bars giving way to full-screen windows and following the active desktop Space, and what the
// bars take of their displays (the zones windows are kept clear of, the work area). Main thread.
class BarSet {
public:
    static constexpr double spaceRecheckDelays[2] = {0.12, 0.35};

    BarSet(platform::RunLoop& loop, SettingsStore& store, DisplayCoordinator& displays, BarFactory& factory,
           FullScreenWatcherSeam& fullScreen, TaskbarBarOwner& owner);
    BarSet(const BarSet&) = delete;
    BarSet& operator=(const BarSet&) = delete;

    // A rebuild asks for the buttons once its bars stand, then for the windows to be fitted
    // again after the full-screen state is applied.
    std::function<void()> refreshButtons;
    std::function<void()> refitWindows;
    // A bar just gave way to a full-screen window.
    std::function<void()> closePopupsForFullScreen;

    // After a crash loop the bars stay off until the user shows them.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool isSuspended() const { return suspended_; }

    // Creates, updates or removes bars for the displays that get one.
    void rebuildBars();
    void applyFullScreenState();
    // The active Space changed: checked twice, as the system settles.
    void activeSpaceDidChange();
    void recheckAfterSpaceChange();
    void updateBarsForActiveSpace();
    // Cancels the checks still waiting.
    void stop() { pending_.cancelAll(); }

    // The bands of the shown bars that keep their band (not hidden for full screen, not hiding
    // themselves).
    std::vector<TaskbarZone> taskbarZones() const;
    // The usable frame of a display: its visible frame less the band of its bar, when the bar
    // keeps one.
    Rect workArea(const DisplayArea& area) const;
    // Whether the bars hide themselves rather than keep a band.
    bool barsAutoHide() const;

    const std::map<std::string, std::unique_ptr<TaskbarBarSeam>>& byDisplay() const { return bars_; }
    TaskbarBarSeam* bar(const std::string& displayID) const;
    // The main display's main bar, else any bar; null without bars.
    TaskbarBarSeam* primaryBar() const;
    // The bars in the order of their display ids.
    std::vector<TaskbarBarSeam*> barControllers() const;

private:
    SettingsStore& store_;
    DisplayCoordinator& displays_;
    BarFactory& factory_;
    FullScreenWatcherSeam& fullScreen_;
    TaskbarBarOwner& owner_;
    std::map<std::string, std::unique_ptr<TaskbarBarSeam>> bars_;
    bool suspended_ = false;
    PendingWork pending_;
};

}  // namespace tamsel
