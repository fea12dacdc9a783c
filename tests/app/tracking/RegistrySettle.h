#pragma once

#include "app/tracking/WindowRegistry.h"
#include "platform/sim/SimMac.h"

namespace tamsel::test {

// Delivers what is posted now and lets a pending window-registry read run and apply.
inline void settleRegistry(sim::SimMac& mac) {
    mac.loop.runUntilIdle();
    mac.loop.advance(WindowRegistry::coalescingDelay);
    mac.queues.runAll();
    mac.loop.runUntilIdle();
}

}  // namespace tamsel::test
