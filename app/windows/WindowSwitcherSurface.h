#pragma once

#include <utility>

#include "core/Geometry.h"

namespace tamsel {

// The switcher's panel as the switcher drives it: a non-activating panel that never becomes
// key, whose content (made anew at each show, removed at each hide) draws the switcher's model.
// Frames are in screen coordinates (bottom-left origin). Main thread.
class WindowSwitcherSurface {
public:
    virtual ~WindowSwitcherSurface() = default;
    virtual bool isVisible() const = 0;
    // Makes new content for the model and answers its ideal size, which stays within `room`:
    // a grid of more windows than fit shows those around the selection.
    virtual Size installContent(Size room) = 0;
    // The items the content shows now, as the indices [first, end) of the model's items;
    // nothing without content.
    virtual std::pair<int, int> shownItems() const = 0;
    virtual void removeContent() = 0;
    virtual void setFrame(const Rect& frame) = 0;
    // Shows the panel without activating the application.
    virtual void orderFrontRegardless() = 0;
    virtual void orderOut() = 0;
};

}  // namespace tamsel
