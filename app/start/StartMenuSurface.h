#pragma once

#include <functional>

#include "core/Geometry.h"

namespace tamsel {

// The Start menu's panel as its controller drives it: one panel made once and only ordered
// out, whose root view draws the menu while the model is active. Frames are in screen
// coordinates (bottom-left origin). Main thread.
class StartMenuSurface {
public:
    virtual ~StartMenuSurface() = default;

    virtual bool isVisible() const = 0;
    // Lays the content out now; the size it fits in.
    virtual Size fittingSize() = 0;
    // At `frame` with full opacity at once, key and in front.
    virtual void showAt(const Rect& frame) = 0;
    // Transparent at `from`, key and in front, then fading in while it moves to `frame` over
    // `duration` seconds, easing out. Replaces a running slide.
    virtual void slideIn(const Rect& from, const Rect& frame, double duration) = 0;
    // Hides the panel at once, also in the middle of a slide.
    virtual void orderOut() = 0;

    // The panel stopped being key.
    std::function<void()> onResignKey;
};

}  // namespace tamsel
