#include "platform/sim/SimMac.h"

namespace tamsel::sim {

SimMac::SimMac() = default;

platform::Platform SimMac::platform() {
    platform::Platform p;
    p.clock = &loop;
    p.mainLoop = &loop;
    p.queues = &queues;
    p.notifications = &notifications;
    p.workspaceNotifications = &workspaceNotifications;
    p.distributedNotifications = &distributedNotifications;
    return p;
}

}  // namespace tamsel::sim
