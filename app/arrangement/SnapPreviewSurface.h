#pragma once

#include "core/Geometry.h"

namespace tamsel {

// The translucent panel that shows where a dragged window will go: it never takes the mouse,
// the keyboard or the activation. Frames are in screen coordinates (bottom-left origin). Main
// thread.
class SnapPreviewSurface {
public:
    virtual ~SnapPreviewSurface() = default;
    // Moves the panel and redraws it at once.
    virtual void setFrame(const Rect& frame) = 0;
    // Shows the panel without activating anything.
    virtual void orderFrontRegardless() = 0;
    virtual void orderOut() = 0;
};

}  // namespace tamsel
