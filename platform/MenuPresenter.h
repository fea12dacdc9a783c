#pragma once

#include "core/Geometry.h"
#include "platform/Menu.h"

namespace tamsel::platform {

// Shows menu models. `popUp` returns when the menu has closed; while it is open the main run
// loop runs in `eventTracking` mode (default-mode timers wait). The menu's `onWillOpen` runs
// before it shows and `onDidClose` after it closed; then the chosen item's handler runs, when
// the item is enabled.
class MenuPresenter {
public:
    virtual ~MenuPresenter() = default;
    // Shows the menu with its top-left corner at `location`, in screen coordinates (bottom-left
    // origin, as the pointer).
    virtual void popUp(const Menu& menu, Point location) = 0;
    // The size the menu takes when it shows, after it updated itself.
    virtual Size size(const Menu& menu) const = 0;
    // Closes the open menu without a choice.
    virtual void cancelTracking() = 0;
};

}  // namespace tamsel::platform
