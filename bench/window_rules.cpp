/*
 * Times one call of the rule service's window-change handler when the windows are the same as at
 * the call before. A simulated Mac is filled with applications and windows, the registries are
 * started and its loop is run until idle, and one rule is saved per application. A first call
 * outside the timed loop takes in the windows, so the timed calls find none new.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/arrangement/WindowRuleService.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AccessibilityPermission.h"
#include "platform/sim/SimMac.h"

namespace {

using namespace tamsel;

constexpr int applications = 60;
constexpr int windowsPerApplication = 5;

// The rules' look at every window-list change when no window is new: 300 windows of 60
// applications, one rule per application, the registry running and loaded.
void BM_windowsChangedNoneNew(benchmark::State& state) {
    // The objects below are built from this one's platform; locals are destroyed in reverse order,
    // so it has to come first to outlive them.
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    AccessibilityPermission permission{mac.platform(), diagnostics};
    DisplayCoordinator displays{mac.platform(), diagnostics};
    AppRegistry apps{mac.platform()};
    WindowRegistry windows{mac.platform(), permission};
    WindowActions actions{mac.platform(), diagnostics, windows, apps};
    for (int a = 0; a < applications; ++a) {
        sim::SimApp app;
        app.pid = 1000 + a;
        app.bundleID = "com.example.app" + std::to_string(a);
        app.name = "App " + std::to_string(a);
        std::vector<sim::SimWindow> list;
        for (int w = 0; w < windowsPerApplication; ++w) {
            sim::SimWindow window;
            window.title = "Window " + std::to_string(w) + " of " + std::to_string(a);
            // No two windows share a frame: x minus y is 8w - 30, which tells w, and x then tells
            // a. Window 2 of application 3 stands at (43, 57).
            window.frame = Rect(20.0 * w + a, 30.0 + 12 * w + a, 600, 400);
            list.push_back(window);
        }
        mac.desktop.addRunning(app, list);
    }
    displays.start();
    apps.start();
    // Takes the applications' order, so the application registry has to be started before.
    windows.start(apps.order());
    mac.loop.advance(WindowRegistry::coalescingDelay);
    mac.queues.runAll();
    mac.loop.runUntilIdle();

    WindowRuleService service(mac.platform(), diagnostics, windows, apps, actions, displays);
    service.isActive = [] { return true; };
    for (int a = 0; a < applications; ++a) {
        WindowRule rule;
        rule.id = Uuid::random();
        rule.bundleID = "com.example.app" + std::to_string(a);
        rule.frame = NormalizedRect(0, 0, 0.5, 1);
        service.save(rule);
    }
    service.windowsChanged();  // the baseline
    if (windows.allWindows().size() != applications * windowsPerApplication) state.SkipWithError("windows missing");
    for (auto _ : state) service.windowsChanged();
    state.counters["windows"] = static_cast<double>(windows.allWindows().size());
}
BENCHMARK(BM_windowsChangedNoneNew)->Unit(benchmark::kMicrosecond);

}  // namespace
