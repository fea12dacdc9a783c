#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sim/SimMac.h"

namespace tamsel::test {

// A scenario from its JSON text; one that does not parse fails the running test and gives the
// empty Mac.
inline sim::Scenario scenario(std::string_view json) {
    auto parsed = sim::Scenario::parse(json);
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    return parsed.scenario ? *parsed.scenario : sim::Scenario{};
}

// An ordinary standard window.
inline sim::SimWindow window(std::string title, const Rect& frame) {
    sim::SimWindow w;
    w.title = std::move(title);
    w.frame = frame;
    return w;
}

// A regular application "com.example.<name>" at "/Applications/<name>.app".
inline sim::SimApp app(int32_t pid, const std::string& name) {
    sim::SimApp a;
    a.pid = pid;
    a.bundleID = "com.example." + name;
    a.name = name;
    a.bundlePath = "/Applications/" + name + ".app";
    return a;
}

// Delivers what the main loop has due now.
inline void deliver(sim::SimMac& mac) { mac.loop.runUntilIdle(); }

// Runs the background queues and the main loop until neither has anything due now.
inline void settle(sim::SimMac& mac) {
    do {
        mac.loop.runUntilIdle();
    } while (mac.queues.runAll() > 0);
}

// Moves the clock, firing what falls due on the way, then settles.
inline void advance(sim::SimMac& mac, double seconds) {
    mac.loop.advance(seconds);
    settle(mac);
}

// Asks the simulated Mac to keep what the program did, for fixtures whose tests read it.
struct Recorded {
    explicit Recorded(sim::SimMac& mac) { mac.record(); }
};

// A simulated Mac built from a scenario and then step by step, with the pumps above. Derived
// fixtures list their own members after it, so those can be made on `mac`.
struct SimFixture {
    SimFixture() = default;
    explicit SimFixture(std::string_view scenarioJSON) : mac(scenario(scenarioJSON)) {}
    explicit SimFixture(const sim::Scenario& scenario) : mac(scenario) {}

    sim::SimMac mac;

    // Adds a running application with its windows, the first one in front; returns its pid.
    int32_t addApp(sim::SimApp application, std::vector<sim::SimWindow> windows = {}) {
        const int32_t pid = application.pid;
        EXPECT_TRUE(mac.desktop.addRunning(std::move(application), std::move(windows))) << "pid " << pid;
        return pid;
    }
    int32_t addApp(int32_t pid, const std::string& name, std::vector<sim::SimWindow> windows = {}) {
        return addApp(app(pid, name), std::move(windows));
    }

    // The application's first window with that title; a missing one fails the running test.
    sim::SimWindow windowOf(int32_t pid, const std::string& title) const {
        const auto found = mac.desktop.windowTitled(pid, title);
        EXPECT_TRUE(found) << "no window \"" << title << "\" of " << pid;
        return found.value_or(sim::SimWindow{});
    }
    uint64_t serial(int32_t pid, const std::string& title) const { return windowOf(pid, title).serial; }
    platform::AXUIElement element(int32_t pid, const std::string& title) const {
        return mac.accessibility.windowElement(serial(pid, title));
    }

    void deliver() { test::deliver(mac); }
    void settle() { test::settle(mac); }
    void advance(double seconds) { test::advance(mac, seconds); }
};

// The same as a GoogleTest fixture of its own.
struct SimTest : ::testing::Test, SimFixture {
    using SimFixture::SimFixture;
};

}  // namespace tamsel::test
