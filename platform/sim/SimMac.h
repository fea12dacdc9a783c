#pragma once

#include "platform/Platform.h"
#include "platform/sim/DeterministicExecutor.h"
#include "platform/sim/SimNotificationCenter.h"
#include "platform/sim/VirtualRunLoop.h"

namespace tamsel::sim {

// The simulated Mac: owns one simulated part per platform interface and hands them out as a
// `platform::Platform`. Tests make one per test, drive it through the public parts (advance
// the clock, pump the queues, script the presenters, turn the knobs) and read what the program
// did from the same parts.
//
//     sim::SimMac mac;
//     SomeService service(mac.platform());
//     mac.loop.advance(0.3);
//     mac.queues.runAll();
class SimMac {
public:
    SimMac();
    SimMac(const SimMac&) = delete;
    SimMac& operator=(const SimMac&) = delete;

    // Every interface the simulation serves.
    platform::Platform platform();

    VirtualRunLoop loop;  // the clock and the main run loop
    DeterministicExecutor queues;
    SimNotificationCenter notifications{loop};
    SimNotificationCenter workspaceNotifications{loop};
    SimNotificationCenter distributedNotifications{loop};
};

}  // namespace tamsel::sim
