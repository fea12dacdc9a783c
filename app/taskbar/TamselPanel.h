#pragma once

#include <QWidget>

#include <string>

#include "core/Geometry.h"

class QPropertyAnimation;

namespace tamsel::platform {
class NotificationCenter;
}

namespace tamsel {

// The borderless panel of every bar and popup. It never takes the application's activation,
// never becomes main and becomes key only while `allowsKey` is set: then the window system may
// activate it, and the panel is key while it is the active window. When it stops being key it
// posts "NSWindowDidResignKeyNotification" with its `windowNumber` as object to the default
// centre it was given. Its frame is kept in AppKit's bottom-left-origin screen coordinates and
// turned into the widget's top-left geometry with the primary display's height.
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

    // `notifications` is the default centre, or none when nobody observes the panel.
    explicit TamselPanel(platform::NotificationCenter* notifications = nullptr);
    TamselPanel(const TamselPanel&) = delete;
    TamselPanel& operator=(const TamselPanel&) = delete;

    bool allowsKey() const { return allowsKey_; }
    void setAllowsKey(bool allows);
    bool canBecomeKeyWindow() const { return allowsKey_; }
    bool canBecomeMainWindow() const { return false; }
    bool isKeyWindow() const { return allowsKey_ && isActiveWindow(); }
    // Shows the panel and asks the window system to make it key; nothing while it may not be.
    void makeKeyAndOrderFront();
    // Shows the panel without activating it, or hides it.
    void orderFrontRegardless() { show(); }
    void orderOut() { hide(); }
    // Names the panel as the object of its notifications.
    std::string windowNumber() const { return windowNumber_; }

    // Configuration as the owner sets it; the widget honours what Qt can express.
    int level = 0;
    bool isFloatingPanel = false;
    bool hidesOnDeactivate = true;
    bool isOpaque = true;
    bool hasShadow = true;
    bool isMovable = true;
    bool isReleasedWhenClosed = true;

    unsigned collectionBehavior() const { return collectionBehavior_; }
    void setCollectionBehavior(unsigned behavior) { collectionBehavior_ = behavior; }

    // The frame in screen coordinates (bottom-left origin).
    Rect frame() const { return frame_; }
    // Moves the panel at once, or over `duration` seconds; a running move is replaced.
    void setFrame(const Rect& frame, double primaryHeight, double duration = 0);
    bool isAnimating() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    bool allowsKey_ = false;
    bool wasKey_ = false;
    platform::NotificationCenter* notifications_ = nullptr;
    std::string windowNumber_;
    Rect frame_;
    unsigned collectionBehavior_ = 0;
    QPropertyAnimation* animation_ = nullptr;
};

}  // namespace tamsel
