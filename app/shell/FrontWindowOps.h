#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/BarSet.h"
#include "app/shell/ShellServices.h"
#include "app/tracking/LiveWindow.h"
#include "core/DisplayArea.h"
#include "core/LayoutTemplate.h"
#include "core/SnapTarget.h"
#include "core/WindowArrangement.h"
#include "core/TaskbarItem.h"
#include "platform/Platform.h"

namespace tamsel {

// What the shortcuts, the window menu and the arrangement menus do to other applications'
// windows: find the front application's focused window, minimize all windows, bring a slot's
// button forward, snap a window to a zone of its display (keeping the frame from before the
// first snap), move a window to another display, cascade, tile or lay out a display's windows,
// and the window menu's restore, move, size, minimize, maximize and close. Frames are in
// top-left-origin screen coordinates. Main thread.
class FrontWindowOps {
public:
    static constexpr double messagingTimeout = 0.4;
    // A window brought back from the Dock or a hidden application is acted on this much later.
    static constexpr double bringBackDelay = 0.45;

    // A window as the window menu captured it when it was built.
    struct MenuTarget {
        platform::AXUIElement element;
        int32_t pid = 0;
        std::optional<std::string> windowID;
        bool minimizedOrHidden = false;
    };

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

    // The display's windows that can be arranged, front-most first.
    std::vector<LiveWindow> arrangeableWindows(const DisplayArea& display);
    // The back-most window takes the first frame.
    void arrangeWindows(WindowArrangement arrangement, const DisplayArea& display);
    // The front-most window takes the template's first zone.
    void applyLayout(const LayoutTemplate& layout, const DisplayArea& display);

    // Unminimizes and raises the window, unhiding its application, and runs `followUp` a moment
    // later (while this object lives).
    void bringBackWindow(const MenuTarget& target, std::function<void()> followUp = {});
    void restoreWindow(const MenuTarget& target);
    // Back to the frame from before the first snap, else the application's own zoom.
    void zoomWindow(const platform::AXUIElement& element, const std::optional<std::string>& windowID);
    void moveWindowWithKeyboard(const MenuTarget& target);
    void sizeWindowWithKeyboard(const MenuTarget& target);
    void minimizeWindow(const MenuTarget& target);
    void maximizeWindow(const MenuTarget& target);
    void maximizeFromMenu(const MenuTarget& target);
    void moveWindowFromMenu(const MenuTarget& target, const DisplayArea& display);
    // Beeps when the window has no close button or it refuses the press.
    void closeWindow(const MenuTarget& target);

private:
    // Runs `work` at once, or after bringing the window back when it is minimized or hidden.
    void whenBack(const MenuTarget& target, std::function<void()> work);
    std::optional<Rect> readFrame(const platform::AXUIElement& element);
    std::optional<DisplayArea> displayOf(const Rect& frame);

    platform::Platform platform_;
    ShellServices& services_;
    BarSet& bars_;
    std::map<std::string, Rect> restoreFrames_;
    // The delayed follow-ups hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
