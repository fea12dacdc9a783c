#pragma once

#include <cstdint>

#include "platform/sim/SimDesktop.h"

namespace tamsel::sim {

// The system's Control Center as the simulated Mac runs it: an accessory application whose
// extras menu bar holds the menu-bar clock. Its faults are the desktop's knobs: quit it, hang
// it, replace its items (no clock) or have the clock refuse "AXPress".
inline constexpr const char* controlCenterBundleID = "com.apple.controlcenter";
inline constexpr const char* menuBarClockID = "com.apple.menuextra.clock";

inline SimApp simControlCenter(int32_t pid, Rect clockFrame, bool clockRefusesPress = false) {
    SimApp app;
    app.pid = pid;
    app.bundleID = controlCenterBundleID;
    app.name = "Control Center";
    app.bundlePath = "/System/Library/CoreServices/ControlCenter.app";
    app.policy = platform::ActivationPolicy::accessory;
    SimMenuBarExtra clock;
    clock.identifier = menuBarClockID;
    clock.description = "Clock";
    clock.frame = clockFrame;
    clock.refusesPress = clockRefusesPress;
    app.menuBarExtras = std::vector<SimMenuBarExtra>{clock};
    return app;
}

}  // namespace tamsel::sim
