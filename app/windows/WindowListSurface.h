#pragma once

#include <functional>
#include <optional>

#include "core/Geometry.h"
#include "platform/Menu.h"

namespace tamsel {

// The window list's panel with its hosting view, as the controller drives it: a non-activating
// panel that never becomes key, whose content draws the controller's model. Frames are in
// screen coordinates (bottom-left origin). Main thread.
class WindowListSurface {
public:
    virtual ~WindowListSurface() = default;

    virtual bool isVisible() const = 0;
    // Shows the panel without activating the application.
    virtual void orderFrontRegardless() = 0;
    virtual void orderOut() = 0;
    virtual Rect frame() const = 0;
    // Moves the panel and redraws it.
    virtual void setFrame(const Rect& frame) = 0;
    // Lays the content out for the model as it is now, within `room` (the most the popup may
    // take on its screen; what does not fit scrolls), and answers its size.
    virtual Size fittingSize(Size room) = 0;

    // The hosting view's hooks: a middle-button release over the content, the menu for a
    // right-button press (none leaves the press alone) and the end of that menu.
    std::function<void()> onMiddleClick;
    std::function<std::optional<platform::Menu>()> menuForRightClick;
    std::function<void()> onMenuClosed;
};

}  // namespace tamsel
