#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/BarSet.h"
#include "app/shell/ShellServices.h"
#include "app/tracking/LiveWindow.h"
#include "core/DisplayArea.h"
#include "core/SnapTarget.h"
#include "core/TaskbarItem.h"
#include "platform/Platform.h"

namespace tamsel {

// What the shortcuts do to the front application's windows: find its focused window, minimize
// all windows, bring a slot's button forward, snap a window to a zone of its display (keeping
// the frame from before the first snap) and move a window to another display. Frames are in
// top-left-origin screen coordinates. Main thread.
class FrontWindowOps {
public:
    static constexpr double messagingTimeout = 0.4;

    FrontWindowOps(const platform::Platform& platform, ShellServices& services, BarSet& bars);

    // Per window id, the frame it had before it was first snapped or maximized.
    std::map<std::string, Rect>& restoreFrames() { return restoreFrames_; }

    std::optional<LiveWindow> frontmostFocusedWindow();
    void minimizeAllWindows();
    void activateSlotItem(const TaskbarItem& item);
    void snap(const std::string& windowID, SnapTarget target);
    // Beeps when the window is full screen, unreadable, on no display or on the target already.
    void moveWindow(const platform::AXUIElement& element, int32_t pid, const std::optional<std::string>& windowID,
                    const DisplayArea& target);
    // The window an edge drag moves: the focused window of the frontmost application unless
    // that is this program, with its id when the registry knows it.
    std::optional<SnapWindow> snapFrontWindow();
    // Performs an edge snap. A known window keeps the frame from before its first snap and
    // moves through the window actions; an unknown one is written to directly.
    void snapCommitted(const platform::AXUIElement& element, const std::optional<std::string>& windowID,
                       const Rect& frame, const std::optional<Rect>& startFrame);
    // Once the registry has loaded, forgets the frames of windows it no longer tracks, so that a
    // reused id is never put back where another window was.
    void windowListChanged();

private:
    std::optional<Rect> readFrame(const platform::AXUIElement& element);
    std::optional<DisplayArea> displayOf(const Rect& frame);

    platform::Platform platform_;
    ShellServices& services_;
    BarSet& bars_;
    std::map<std::string, Rect> restoreFrames_;
};

}  // namespace tamsel
