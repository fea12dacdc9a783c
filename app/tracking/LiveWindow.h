#pragma once

#include <limits>

#include "core/WindowRecord.h"
#include "platform/Accessibility.h"

namespace tamsel {

// One standard window as the window registry holds it: its record, its accessibility element,
// whether it is on the current Space and its place in the window server's front-to-back list.
struct LiveWindow {
    static constexpr int notOnScreen = std::numeric_limits<int>::max();

    WindowRecord record;
    platform::AXUIElement element;
    bool onCurrentSpace = true;
    // Index in the on-screen list, 0 = frontmost; `notOnScreen` when it was not found there.
    int zOrder = notOnScreen;
};

}  // namespace tamsel
