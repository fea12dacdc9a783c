#pragma once

#include <functional>
#include <vector>

#include "core/PowerAction.h"
#include "platform/Menu.h"

namespace tamsel {

// The items of the "Shut down or log out" submenu: sleep, lock, log out, restart and shut
// down, in that order, each handing its action to `perform`.
std::vector<platform::MenuItem> powerMenuItems(const std::function<void(PowerAction)>& perform);

}  // namespace tamsel
