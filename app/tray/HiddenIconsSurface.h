#pragma once

#include <functional>
#include <optional>

#include "core/Geometry.h"
#include "platform/Menu.h"

namespace tamsel {

// The hidden-icons panel with its hosting view, as the popup drives it: a non-activating panel
// that never becomes key. Frames are in screen coordinates (bottom-left origin). Main thread.
class HiddenIconsSurface {
public:
    virtual ~HiddenIconsSurface() = default;

    virtual bool isVisible() const = 0;
    virtual void orderFrontRegardless() = 0;
    virtual void orderOut() = 0;
    virtual void setFrame(const Rect& frame) = 0;
    // Lays the grid out as it is now and answers its ideal size.
    virtual Size fittingSize() = 0;

    // The hosting view's menu for a right-button press; none leaves the press alone.
    std::function<std::optional<platform::Menu>()> menuForRightClick;
};

}  // namespace tamsel
