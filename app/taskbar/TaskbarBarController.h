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
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

class SettingsStore;
class TaskbarDropView;
class TaskbarHostingView;

// Virtual key codes of the keys a focused bar handles.
namespace BarKey {
inline constexpr uint16_t tab = 48;
inline constexpr uint16_t left = 123;
inline constexpr uint16_t right = 124;
inline constexpr uint16_t down = 125;
inline constexpr uint16_t up = 126;
inline constexpr uint16_t home = 115;
inline constexpr uint16_t end = 119;
inline constexpr uint16_t returnKey = 36;
inline constexpr uint16_t enter = 76;
inline constexpr uint16_t space = 49;
inline constexpr uint16_t escape = 53;
inline constexpr uint16_t f10 = 109;
// Stands for every key without a code of its own here.
inline constexpr uint16_t other = 0xFFFF;
}  // namespace BarKey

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
    // Auto-hide polls the pointer this often and hides a bar once the pointer has been outside
    // it for longer than the delay.
    static constexpr double autoHideInterval = 0.1;
    static constexpr double autoHideDelay = 0.6;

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
    // Uptime of the first poll that found the pointer outside the shown bar.
    std::optional<double> leftAt;
    // How far a top bar is pushed down by the revealed menu bar.
    double menuBarPush = 0;
    bool isKeyboardFocused = false;
    std::optional<platform::ObserverToken> resignObserver;

    // The shared settings store; every rule reads its settings afresh.
    SettingsStore& store() const { return store_; }
    TamselPanel& panel() { return *panel_; }
    const TamselPanel& panel() const { return *panel_; }
    // The view that fills the panel, shows the bar and takes its pointer events.
    TaskbarHostingView& hostingView() { return *hostingView_; }
    // The panel's content: it holds the hosting view and takes every drag over the bar.
    TaskbarDropView& dropView() { return *dropView_; }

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
    // A move with the button held: beyond 6 pt from the press a button is dragged along the
    // bar and the empty bar is dragged to another edge; nothing while the bar is locked.
    void pointerDragged(Point point);
    // `modifierFlags` are the release event's (EventFlag bits). The end of a drag commits it.
    void pointerUp(Point point, uint64_t modifierFlags);
    // Dragging the empty bar: the edge nearest the pointer becomes the taskbar's edge.
    void moveBar(Point from, Point to);
    // The quick-launch index a running button dragged to the point would be pinned at; none
    // when the point is not over the quick-launch strip.
    std::optional<int> dropIndex(Point point) const;
    // The coordinator's menu for the part under the point, with its appearance; none without
    // a delegate or a menu.
    std::optional<platform::Menu> contextMenu(Point point);
    // Beside a button along the bar's outer side; anywhere else at the pointer.
    void showContextMenu(Point point);
    void middleClick(Point point);
    // The wheel over quick settings changes the volume: 4 % a notch, or 0.4 % a point of a
    // precise (trackpad) delta.
    void scrollVolume(double dy, bool precise, Point point);

    // Auto-hide: a poll every 0.1 s while the setting is on. Turning it off slides a hidden bar
    // back.
    void startAutoHide();
    void autoHideTick();
    // Slides an auto-hidden bar back in; the Start menu, the search and keyboard focus do so
    // before they use the bar.
    void revealFromAutoHide();

    // Keyboard focus: the panel becomes key without activating the application and one part of
    // the bar, the hovered one, carries the focus.
    void focusForKeyboard();
    // `giveUpKey`: a key panel is ordered out and in again so that it stops being key.
    void endKeyboardFocus(bool giveUpKey);
    // Every part with a reported frame, along the bar.
    std::vector<HitTarget> focusOrder() const;
    void setFocus(const std::optional<HitTarget>& target);
    void moveFocus(int step);
    void showFocusedMenu(const HitTarget& target);
    // A key with its modifier flags; while focused every key is taken (true).
    bool handleKey(uint16_t keyCode, uint64_t modifierFlags);
    // Another window became key.
    void keyFocusResigned();

private:
    double primaryHeight() const;
    // The band with the menu-bar push: where a shown bar stands.
    Rect shownFrame() const;
    // Pops the menu up beside the bar at the anchor, as a button's menu stands.
    void popUpBeside(const platform::Menu& menu, const Rect& anchor);
    void dragButton(Point point);
    // The midpoint along the bar's axis of a part's reported frame.
    std::optional<double> mid(const HitTarget& target) const;
    double axis(Point point) const;
    void removeResignObserver();

    platform::Platform platform_;
    SettingsStore& store_;
    BarSources sources_;
    // Stands in for a missing tray: it has nothing to show.
    TraySources noTray_;
    std::unique_ptr<TamselPanel> panel_;
    // Owned by the panel.
    TaskbarDropView* dropView_ = nullptr;
    TaskbarHostingView* hostingView_ = nullptr;
    // Lets the model's callback tell that the controller is gone.
    std::shared_ptr<TaskbarBarController*> self_ = std::make_shared<TaskbarBarController*>(this);
};

}  // namespace tamsel
