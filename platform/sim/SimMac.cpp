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
    p.defaults = &defaults;
    p.files = &files;
    p.application = &application;
    p.processInfo = &processInfo;
    p.processes = &processes;
    p.loginItems = &loginItems;
    p.systemLog = &systemLog;
    p.beeper = &beeper;
    p.allocator = &allocator;
    p.icons = &icons;
    p.alerts = &alerts;
    p.panels = &panels;
    p.menus = &menus;
    return p;
}

}  // namespace tamsel::sim
