#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/WindowRegistry.h"
#include "platform/sim/SimMac.h"

namespace {

using namespace tamsel;

constexpr int applications = 40;
constexpr int windowsPerApplication = 10;

// A busy desktop: 40 applications with 10 standard windows each, all on screen, and a registry
// that has read it once.
struct BusyDesktop {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    AccessibilityPermission permission{mac.platform(), diagnostics};
    WindowRegistry registry{mac.platform(), permission};
    std::vector<int32_t> pids;
    std::vector<uint64_t> serials;

    BusyDesktop() {
        for (int a = 0; a < applications; ++a) {
            sim::SimApp app;
            app.pid = 1000 + a;
            app.bundleID = "com.example.busy" + std::to_string(a);
            app.name = "Busy " + std::to_string(a);
            std::vector<sim::SimWindow> windows;
            for (int w = 0; w < windowsPerApplication; ++w) {
                sim::SimWindow window;
                window.title = "Document " + std::to_string(w) + " of " + std::to_string(a);
                window.frame = Rect(20.0 * w + a, 30.0 + 12 * w + a, 600 + 5 * w, 400 + 3 * a);
                window.document = "file:///Users/me/Documents/Project%20" + std::to_string(a) + "/" +
                                  std::to_string(w) + ".txt";
                windows.push_back(window);
            }
            mac.desktop.addRunning(app, windows);
            pids.push_back(app.pid);
            for (const auto& window : mac.desktop.windows(app.pid)) serials.push_back(window.serial);
        }
        registry.start(pids);
        pass();
    }

    // One coalesced flush: its reads on the queue and their results applied.
    void pass() {
        mac.loop.advance(WindowRegistry::coalescingDelay);
        mac.queues.runAll();
        mac.loop.runUntilIdle();
    }
};

// The full refresh of every 6 s (and of a Space change) when nothing changed.
void BM_fullRefreshUnchanged(benchmark::State& state) {
    BusyDesktop desk;
    for (auto _ : state) {
        desk.registry.scheduleRefresh(desk.pids);
        desk.pass();
    }
    benchmark::DoNotOptimize(desk.registry.windowsByPID().size());
    state.counters["windows"] = static_cast<double>(desk.registry.allWindows().size());
}
BENCHMARK(BM_fullRefreshUnchanged)->Unit(benchmark::kMillisecond);

// The same pass after every window moved, so every list is rebuilt and the change published.
void BM_fullRefreshAllMoved(benchmark::State& state) {
    BusyDesktop desk;
    int changes = 0;
    desk.registry.onChange = [&] { ++changes; };
    double offset = 0;
    for (auto _ : state) {
        state.PauseTiming();
        offset = offset == 0 ? 7 : 0;
        for (const auto serial : desk.serials) {
            const auto window = desk.mac.desktop.window(serial);
            desk.mac.desktop.moveWindow(serial, {window->frame.origin.x + (offset ? 7 : -7), window->frame.origin.y});
        }
        desk.mac.loop.runUntilIdle();  // the move notifications ask for the refresh
        state.ResumeTiming();
        desk.registry.scheduleRefresh(desk.pids);
        desk.pass();
    }
    state.counters["changes"] = changes;
}
BENCHMARK(BM_fullRefreshAllMoved)->Unit(benchmark::kMillisecond);

// One application with 10,000 windows, one of which changes its title: the read of every window
// of the application that the change asks for, and its result applied.
void BM_titleChangeOneApplicationOf10000(benchmark::State& state) {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    AccessibilityPermission permission{mac.platform(), diagnostics};
    WindowRegistry registry{mac.platform(), permission};
    sim::SimApp app;
    app.pid = 5000;
    app.bundleID = "com.example.crowded";
    app.name = "Crowded";
    std::vector<sim::SimWindow> windows;
    for (int w = 0; w < 10000; ++w) {
        sim::SimWindow window;
        window.title = "Crowded — document " + std::to_string(w);
        window.frame = Rect(40 + w * 11 % 800, 60 + w * 17 % 500, 640, 420);
        windows.push_back(window);
    }
    mac.desktop.addRunning(app, windows);
    const uint64_t serial = mac.desktop.windows(app.pid)[5000].serial;
    const auto pass = [&] {
        mac.loop.advance(WindowRegistry::coalescingDelay);
        mac.queues.runAll();
        mac.loop.runUntilIdle();
    };
    registry.start({app.pid});
    pass();
    int changes = 0;
    registry.onChange = [&] { ++changes; };
    int round = 0;
    for (auto _ : state) {
        mac.desktop.setTitle(serial, "Renamed " + std::to_string(++round));
        mac.loop.runUntilIdle();  // the notification asks for the refresh
        pass();
    }
    state.counters["changes"] = changes;
}
BENCHMARK(BM_titleChangeOneApplicationOf10000)->Unit(benchmark::kMillisecond);

}  // namespace
