#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/taskbar/BarModel.h"
#include "app/taskbar/BarSources.h"
#include "app/taskbar/TaskbarBarDelegate.h"
#include "app/taskbar/TraySources.h"
#include "app/taskbar/TamselPanel.h"
#include "app/tracking/DisplayInfo.h"
#include "core/Date.h"
#include "core/TaskbarMetrics.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

class SettingsStore;
class TaskbarHostingView;

// One bar on one display: its panel, its model and its per-bar state. It places the panel on
// the chosen edge and tells the coordinator, its delegate, what the user does on it. Every
// rule reads the store's settings afresh. Main thread only.
class TaskbarBarController {
public:
    // The time a frame change takes when motion is not reduced.
    static constexpr double frameAnimationDuration = 0.18;
    // A bar's context menu stands this far beside the bar and this far inside the screen.
    static constexpr double menuGap = 6;
    static constexpr double menuMargin = 4;
    static constexpr double notchVolumeStep = 0.04;
    static constexpr double preciseVolumeStep = 0.004;

    // `sources` are the shared objects the bar draws from; they outlive the bar.
    TaskbarBarController(const platform::Platform& platform, DisplayInfo display, bool isMainBar,
                         SettingsStore& store, BarSources sources = {});
    ~TaskbarBarController();
    TaskbarBarController(const TaskbarBarController&) = delete;
    TaskbarBarController& operator=(const TaskbarBarController&) = delete;

    BarModel model;
    // Replaced by the coordinator when the display changes.
    DisplayInfo display;
    std::weak_ptr<TaskbarBarDelegate> delegate;

    // Where the last mouse-down happened, top-left origin in the bar.
    std::optional<Point> pressStart;
    bool isDragging = false;
    std::vector<TaskbarItem> dragOrder;
    bool isMovingBar = false;
    bool isHiddenByAutoHide = false;
    bool isHiddenForFullScreen = false;
    std::shared_ptr<platform::Timer> autoHideTimer;
    std::optional<Date> leftAt;
    // How far a top bar is pushed down by the revealed menu bar.
    double menuBarPush = 0;
    bool isKeyboardFocused = false;

    TamselPanel& panel() { return *panel_; }
    const TamselPanel& panel() const { return *panel_; }
    // The view that fills the panel, shows the bar and takes its pointer events.
    TaskbarHostingView& hostingView() { return *hostingView_; }

    TaskbarMetrics metrics() const;
    // The shown band in screen coordinates, without the menu-bar push.
    Rect barFrame() const;
    // The frame of the bar slid off its edge by auto-hide.
    Rect hiddenFrame() const;
    // Where the panel belongs now: hidden, or the band with the menu-bar push.
    Rect currentFrame() const;
    // Puts the panel at its current frame and publishes its width.
    void applyFrame(bool animated);
    // The menu-bar follower's report of how far the revealed menu bar overlaps the bar.
    void applyMenuBarOffset(double push);
    // A part's frame in screen coordinates; none until the part reported one.
    std::optional<Rect> screenFrame(const HitTarget& target) const;
    // Writes the panel's collection behaviour for the "pin to desktops" setting when it differs.
    void applyCollectionBehavior();

    // Pointer input, at points of the bar (top-left origin in the hosting view). A click acts
    // only on the part that was pressed; every report to the delegate is skipped without one.
    void pointerMoved(Point point);
    void pointerExited();
    void pointerDown(Point point);
    // A move with the button held; a press does not turn into a drag yet.
    void pointerDragged(Point point);
    // `modifierFlags` are the release event's (EventFlag bits).
    void pointerUp(Point point, uint64_t modifierFlags);
    // The coordinator's menu for the part under the point, with its appearance; none without
    // a delegate or a menu.
    std::optional<platform::Menu> contextMenu(Point point);
    // Beside a button along the bar's outer side; anywhere else at the pointer.
    void showContextMenu(Point point);
    void middleClick(Point point);
    // The wheel over quick settings changes the volume: 4 % a notch, or 0.4 % a point of a
    // precise (trackpad) delta.
    void scrollVolume(double dy, bool precise, Point point);

private:
    double primaryHeight() const;

    platform::Platform platform_;
    SettingsStore& store_;
    BarSources sources_;
    // Stands in for a missing tray: it has nothing to show.
    TraySources noTray_;
    std::unique_ptr<TamselPanel> panel_;
    // Owned by the panel.
    TaskbarHostingView* hostingView_ = nullptr;
    // Lets the model's callback tell that the controller is gone.
    std::shared_ptr<TaskbarBarController*> self_ = std::make_shared<TaskbarBarController*>(this);
};

}  // namespace tamsel
