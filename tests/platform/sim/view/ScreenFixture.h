/*
 * Builds the desktop that the screen, capture and scene tests start from, anew for each test.
 * SetUp lays out the displays, adds the applications with their windows, looks up the serials
 * tests refer to, and last settles the stacking and the frontmost application. The static helpers
 * make further applications and windows in the same form and reduce a scene to its titles for
 * comparison.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/SimMac.h"
#include "platform/sim/view/ScreenScene.h"

namespace tamsel::sim {

// Two displays side by side; Alpha in front with one window shown and one minimized, Beta
// with a window on each display and one on the second Space, Gamma hidden.
struct ScreenFixture : ::testing::Test {
    SimMac mac;
    // Zero until SetUp fills them in; they keep naming the same windows when a test renames or
    // moves them.
    uint64_t a1 = 0, b1 = 0, b2 = 0;

    void SetUp() override {
        SimDisplay main;
        main.id = 1;
        main.name = "Main";
        main.frame = Rect(0, 0, 1000, 800);
        SimDisplay side;
        side.id = 2;
        side.name = "Side";
        side.frame = Rect(1000, 0, 600, 400);
        mac.desktop.reset({main, side}, DockPrefs{}, false, 2, 1);
        mac.desktop.addRunning(app(10, "Alpha"), {window("A1", Rect(100, 100, 300, 200)),
                                                  window("A2", Rect(120, 120, 300, 200), true)});
        // Frames are in coordinates shared by both displays: B2's x of 1100 is past the main
        // display's 1000, so it stands at x 100 on the side one. B1 partly overlaps A1.
        mac.desktop.addRunning(app(20, "Beta"), {window("B1", Rect(150, 150, 300, 200)),
                                                 window("B2", Rect(1100, 50, 200, 100)),
                                                 window("B3", Rect(50, 400, 200, 100), false, 2)});
        auto gamma = app(30, "Gamma");
        gamma.hidden = true;
        gamma.bundlePath = "/Applications/Gamma.app";
        mac.desktop.addRunning(gamma, {window("C1", Rect(0, 300, 200, 100))});
        a1 = mac.desktop.windowTitled(10, "A1")->serial;
        b1 = mac.desktop.windowTitled(20, "B1")->serial;
        b2 = mac.desktop.windowTitled(20, "B2")->serial;
        // The later raise ends on top, so A1 covers B1 where they overlap; swapping the two would
        // reverse that.
        mac.desktop.raise(b1);
        mac.desktop.raise(a1);
        mac.desktop.startFrontmost(10);
    }

    static SimApp app(int32_t pid, std::string name) {
        SimApp a;
        a.pid = pid;
        a.name = std::move(name);
        // Reads the stored name, since the parameter has been moved from.
        a.bundleID = "test." + *a.name;
        return a;
    }
    static SimWindow window(std::string title, Rect frame, bool minimized = false, int space = 1) {
        SimWindow w;
        w.title = std::move(title);
        w.frame = frame;
        w.minimized = minimized;
        w.space = space;
        return w;
    }
    // Keeps the scene's back-to-front order, so the last title is the front window's.
    static std::vector<std::string> titles(const ScreenScene& scene) {
        std::vector<std::string> result;
        for (const auto& w : scene.windows) result.push_back(w.title);
        return result;
    }
};

}  // namespace tamsel::sim
