/*
 * Makes one menu item per power action, in the order of `allCases`; each closure copies `perform`,
 * so it can outlive the caller's function.
 */
#include "app/shell/PowerMenu.h"

#include "app/shell/support/ClosureMenuItem.h"

namespace tamsel {

std::vector<platform::MenuItem> powerMenuItems(const std::function<void(PowerAction)>& perform) {
    std::vector<platform::MenuItem> items;
    for (const PowerAction action : PowerActions::allCases)
        items.push_back(ClosureMenuItem(PowerActions::title(action), "", [perform, action] { perform(action); }));
    return items;
}

}  // namespace tamsel
