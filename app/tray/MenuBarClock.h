#pragma once

#include "platform/Platform.h"

namespace tamsel {

// Presses the clock that Control Center puts in the menu bar, which brings up the system's
// notifications. True when the press was performed; false without accessibility trust, without
// Control Center, without its clock item or when the press is refused. Main thread.
bool pressMenuBarClock(const platform::Platform& platform);

}  // namespace tamsel
