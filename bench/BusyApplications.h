/*
 * Fills a simulated desktop with numbered applications and windows, so that a benchmark can set
 * its load by two counts.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "platform/sim/SimDesktop.h"

namespace tamsel::bench {

// Starts `applications` applications "Busy <a>", each with `windowsPerApplication` windows
// "Document <w> of <a>" at `frame(a, w)`.
template <typename FrameOf>
void addBusyApplications(sim::SimDesktop& desktop, int applications, int windowsPerApplication, FrameOf frame) {
    for (int a = 0; a < applications; ++a) {
        sim::SimApp app;
        // Process ids follow the index, so application 3 runs as 1003.
        app.pid = 1000 + a;
        app.bundleID = "com.example.busy" + std::to_string(a);
        app.name = "Busy " + std::to_string(a);
        app.bundlePath = "/Applications/Busy " + std::to_string(a) + ".app";
        std::vector<sim::SimWindow> windows;
        for (int w = 0; w < windowsPerApplication; ++w) {
            sim::SimWindow window;
            window.title = "Document " + std::to_string(w) + " of " + std::to_string(a);
            window.frame = frame(a, w);
            windows.push_back(window);
        }
        // An application is started even with no windows; its list is then empty.
        desktop.addRunning(app, windows);
    }
}

}  // namespace tamsel::bench
