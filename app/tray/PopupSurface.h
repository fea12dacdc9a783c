#pragma once

#include "core/Geometry.h"

namespace tamsel {

// A tray popup's panel with its content, as the popup drives it: a non-activating panel that
// never becomes key. Frames are in screen coordinates (bottom-left origin). Main thread.
class PopupSurface {
public:
    virtual ~PopupSurface() = default;

    virtual bool isVisible() const = 0;
    virtual void orderFrontRegardless() = 0;
    virtual void orderOut() = 0;
    virtual void setFrame(const Rect& frame) = 0;
    // Builds the content afresh, as it opens, and answers its ideal size.
    virtual Size freshContent() = 0;
};

}  // namespace tamsel
