#pragma once

#include <cstdint>
#include <limits>

#include "core/WindowRecord.h"
#include "platform/Accessibility.h"

namespace tamsel {

// One standard window as the window registry holds it: its record, its accessibility element,
// whether it is on the current Space, its place in the window server's front-to-back list and
// the revision of its record.
struct LiveWindow {
    static constexpr int notOnScreen = std::numeric_limits<int>::max();

    WindowRecord record;
    platform::AXUIElement element;
    bool onCurrentSpace = true;
    // Index in the on-screen list, 0 = frontmost; `notOnScreen` when it was not found there.
    int zOrder = notOnScreen;
    // Changes whenever `record` changes: two windows with the same revision from one registry
    // hold equal records, so a reader holding a copy of that revision need not copy it again.
    // 0 from a holder that keeps no revisions.
    uint64_t revision = 0;
};

}  // namespace tamsel
