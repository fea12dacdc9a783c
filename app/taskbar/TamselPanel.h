#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Geometry.h"
#include "platform/Events.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"

class QPropertyAnimation;

namespace tamsel {

// The borderless panel of every bar and popup. It never takes the application's activation,
// never becomes main and becomes key only while `allowsKey` is set: then the window system may
// activate it, and the panel is key while it is shown and the active window. One window is
// active at a time, so another panel made key takes key status away; so does the system when
// another application comes to the front or the user clicks into another application. When it
// stops being key it calls `windowDidResignKey` and posts "NSWindowDidResignKeyNotification"
// with its `windowNumber` as object to the default centre. Its frame is kept in AppKit's
// bottom-left-origin screen coordinates and turned into the widget's top-left geometry with the
// primary display's height.
class TamselPanel : public QWidget {
public:
    // The floating window level.
    static constexpr int floatingLevel = 3;

    // Collection behaviour bits (NSWindowCollectionBehavior).
    enum CollectionBehavior : unsigned {
        canJoinAllSpaces = 1u << 0,
        stationary = 1u << 4,
        ignoresCycle = 1u << 6,
    };

    // Left and right mouse-down, and the other buttons'.
    static constexpr platform::EventMask otherApplicationClicks = (1ull << 1) | (1ull << 3) | (1ull << 25);

    // Posts to the platform's default centre and hears the workspace's and the event system's
    // news, each where the platform has one.
    explicit TamselPanel(const platform::Platform& platform);
    ~TamselPanel() override;
    TamselPanel(const TamselPanel&) = delete;
    TamselPanel& operator=(const TamselPanel&) = delete;

    bool allowsKey() const { return allowsKey_; }
    void setAllowsKey(bool allows);
    bool canBecomeKeyWindow() const { return allowsKey_; }
    bool canBecomeMainWindow() const { return false; }
    bool isKeyWindow() const { return allowsKey_ && !keyTakenAway_ && isVisible() && isActiveWindow(); }
    // Shows the panel and asks the window system to make it key; only shown while it may not be.
    void makeKeyAndOrderFront();
    // Shows the panel without activating it, or hides it; hiding a key panel resigns key.
    void orderFrontRegardless() { show(); }
    void orderOut();
    // The window delegate's `windowDidResignKey:`: called once each time the panel stops being
    // key, before the notification is posted.
    std::function<void()> windowDidResignKey;
    // Names the panel as the object of its notifications.
    std::string windowNumber() const { return windowNumber_; }

    // Configuration as the owner sets it; the widget honours what Qt can express.
    int level = 0;
    bool isFloatingPanel = false;
    bool hidesOnDeactivate = true;
    bool isOpaque = true;
    // Told to the window server each time the panel is shown.
    bool hasShadow = true;
    // The program's panels below this clear one show through it (a bare field laid over a bar's
    // box): it paints them under its views itself, so it shows them where nothing composites too
    // (an X server without a compositing manager shows a clear pixel black).
    bool showsPanelsBelow = false;
    bool isMovable = true;
    bool isReleasedWhenClosed = true;

    unsigned collectionBehavior() const { return collectionBehavior_; }
    void setCollectionBehavior(unsigned behavior) { collectionBehavior_ = behavior; }

    // What every popup and overlay over the bars shares: a clear floating panel at `windowLevel`
    // that never takes key, stays on every desktop and out of window cycling, and is neither
    // moved, hidden on deactivation nor released by the window system. No shadow until the owner
    // asks for one.
    void setUpAsOverlay(int windowLevel);

    // The frame in screen coordinates (bottom-left origin).
    Rect frame() const { return frame_; }
    // Moves the panel at once, or over `duration` seconds; a running move is replaced.
    void setFrame(const Rect& frame, double primaryHeight, double duration = 0);
    bool isAnimating() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Tells the delegate and the observers when key status came or went since last asked.
    void updateKeyState();
    void watchOtherApplications();
    void stopWatchingOtherApplications();
    void otherApplicationTookKey();

    platform::Platform platform_;
    bool allowsKey_ = false;
    bool wasKey_ = false;
    // The system gave key status to another application while Qt still calls the panel active.
    bool keyTakenAway_ = false;
    std::optional<platform::ObserverToken> activationObserver_;
    platform::MonitorToken clickMonitor_ = 0;
    // Closures handed to the platform hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string windowNumber_;
    Rect frame_;
    unsigned collectionBehavior_ = 0;
    QPropertyAnimation* animation_ = nullptr;
};

}  // namespace tamsel
