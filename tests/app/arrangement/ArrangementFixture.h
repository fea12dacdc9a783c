/*
 * Sets up a small simulated desktop with two applications on two displays and runs the real
 * tracking services over it, as a base for arrangement tests. Constructing the fixture wires the
 * services but starts nothing, so a derived test can hook its callbacks first and then call
 * startTracking. Tests change the desktop through the helpers or directly, and settle the registry
 * before they rely on what it has read.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AXHelpers.h"
#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/WindowActions.h"
#include "app/tracking/WindowRegistry.h"
#include "tests/app/tracking/RegistrySettle.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {

// Two displays side by side, "A" (main) and "B". Mail (501) has "Inbox" (in front) and "Sent"
// on A; Notes (502) has "Shopping" on B.
inline const char* const arrangementDesk = R"({
  "displays": [
    {"id": 1, "uuid": "A", "name": "Studio", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"id": 2, "uuid": "B", "name": "Side", "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "name": "Mail", "windows": [
      {"title": "Inbox", "frame": {"x": 100, "y": 80, "width": 800, "height": 600}},
      {"title": "Sent", "frame": {"x": 200, "y": 100, "width": 700, "height": 500}}]},
    {"pid": 502, "bundleID": "com.example.Notes", "name": "Notes", "windows": [
      {"title": "Shopping", "frame": {"x": 1600, "y": 200, "width": 600, "height": 500}}]}
  ],
  "frontmost": 501
})";

// The tracking services over that desk, started, with the window list read once.
struct TrackedDesk : SimTest {
    TrackedDesk() : SimTest(arrangementDesk) {}

    // Members are constructed in the order declared, and later services take references to earlier
    // ones, so this order must stay.
    DiagnosticsCenter diagnostics{mac.platform()};
    AccessibilityPermission permission{mac.platform(), diagnostics};
    DisplayCoordinator displays{mac.platform(), diagnostics};
    AppRegistry apps{mac.platform()};
    WindowRegistry windows{mac.platform(), permission};
    WindowActions actions{mac.platform(), diagnostics, windows, apps};

    void startTracking() {
        displays.start();
        apps.start();
        // The window registry is handed the applications' order, so the applications have to be
        // started before it.
        windows.start(apps.order());
        settleRegistry();
    }
    // Qualified because this member's name hides the free function's.
    void settleRegistry() { test::settleRegistry(mac); }

    std::string id(int32_t pid, const std::string& title) const { return windowKey(pid, element(pid, title)); }
    Rect frameOf(int32_t pid, const std::string& title) const { return windowOf(pid, title).frame; }
    // Changes the desktop without settling the registry; the caller does that when it needs the
    // new frame read.
    void place(int32_t pid, const std::string& title, const Rect& frame) {
        mac.desktop.moveWindow(serial(pid, title), frame.origin);
        mac.desktop.resizeWindow(serial(pid, title), frame.size);
    }
    DisplayArea area(const std::string& displayID) const {
        const auto display = displays.display(displayID);
        // ASSERT cannot be used in a function that returns a value, so a missing display records a
        // failure and yields an empty area.
        EXPECT_TRUE(display) << displayID;
        return display ? display->area : DisplayArea{};
    }
    // Opens a window of the application and lets the registry read it.
    uint64_t open(int32_t pid, const std::string& title, const Rect& frame, bool minimized = false) {
        sim::SimWindow w = window(title, frame);
        // Set before the window opens, so the registry's first reading finds it minimized already.
        w.minimized = minimized;
        const uint64_t made = mac.desktop.openWindow(pid, w);
        settleRegistry();
        return made;
    }
};

}  // namespace tamsel::test
