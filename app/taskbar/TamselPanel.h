#pragma once

#include <QWidget>

#include "core/Geometry.h"

class QPropertyAnimation;

namespace tamsel {

// The borderless panel of every bar and popup. It never takes the application's activation,
// never becomes main and becomes key only while `allowsKey` is set. Its frame is kept in
// AppKit's bottom-left-origin screen coordinates and turned into the widget's top-left
// geometry with the primary display's height.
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

    TamselPanel();
    TamselPanel(const TamselPanel&) = delete;
    TamselPanel& operator=(const TamselPanel&) = delete;

    bool allowsKey = false;
    bool canBecomeKeyWindow() const { return allowsKey; }
    bool canBecomeMainWindow() const { return false; }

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

private:
    Rect frame_;
    unsigned collectionBehavior_ = 0;
    QPropertyAnimation* animation_ = nullptr;
};

}  // namespace tamsel
