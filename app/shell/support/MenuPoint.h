#pragma once

#include "core/Geometry.h"
#include "platform/Screens.h"

namespace tamsel {

// Where a menu opened at a point is asked for.
namespace MenuPoint {

// A global point (top-left origin, as the window server and the views give it; the simulated
// displays stand at their place on this machine's screen) flipped into screen coordinates
// (bottom-left origin) with the platform's primary display, never with this machine's screen.
Point fromGlobal(Point global, const platform::Screens* screens);

}  // namespace MenuPoint

}  // namespace tamsel
