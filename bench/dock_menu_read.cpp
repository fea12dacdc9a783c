#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/DockMenuReader.h"
#include "bench/BusyApplications.h"
#include "core/WindowTitle.h"
#include "platform/sim/SimMac.h"

namespace {

using namespace tamsel;

// Safari with three windows and items of its own.
const char* const browserDesk = R"({
  "displays": [{"id": 1, "uuid": "U1", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "installed": [
    {"bundleID": "com.apple.Safari", "name": "Safari", "path": "/Applications/Safari.app",
     "dockMenuItems": [{"title": "New Window"}, {"title": "New Private Window"}]}
  ],
  "running": [
    {"pid": 300, "bundleID": "com.apple.Safari", "windows": [
      {"title": "Start Page", "frame": {"x": 50, "y": 60, "width": 800, "height": 500}},
      {"title": "Apple", "frame": {"x": 80, "y": 90, "width": 800, "height": 500}},
      {"title": "Wikipedia", "frame": {"x": 110, "y": 120, "width": 800, "height": 500}}]}
  ]
})";

// One read of the Dock menu as the reader makes it while the pointer rests on the button: the
// menu opened, polled until it settles, read whole and closed. The arguments: the first
// window's title length (64 bytes, or 50 million as a page may make it); how many windows 50
// other applications have besides; whether the desktop changes between two reads, as it does
// between two rests of the pointer. Goal: under 2 ms whatever the titles and the windows.
void BM_dockMenuRead(benchmark::State& state) {
    sim::SimMac mac(*sim::Scenario::parse(browserDesk).scenario);
    const std::string title(static_cast<size_t>(state.range(0)), 'a');
    mac.desktop.setTitle(mac.desktop.windowTitled(300, "Start Page")->serial, title);
    if (const int others = static_cast<int>(state.range(1)); others > 0)
        bench::addBusyApplications(mac.desktop, 50, others / 50, [](int a, int w) {
            return Rect(20.0 * (a % 10) + w % 40, 20.0 * (a / 10) + w % 30, 700, 500);
        });
    const bool changes = state.range(2) != 0;
    sim::SimWindow passing;
    passing.title = "Downloads";
    passing.frame = Rect(10, 10, 300, 200);
    DiagnosticsCenter diagnostics(mac.platform());
    DockMenuReader reader(mac.platform(), diagnostics);
    // The window titles as the bar holds them.
    const std::set<std::string> titles = {WindowTitle::bounded(title), "Apple", "Wikipedia"};
    // In the program the window registry and the bar read the windows before the pointer rests
    // on a button: the simulated Mac copies a title for its readers once, at the first read.
    reader.dockMenuRead("/Applications/Safari.app", titles);
    mac.loop.runUntilIdle();
    for (auto _ : state) {
        if (changes) {
            state.PauseTiming();
            mac.desktop.closeWindow(mac.desktop.openWindow(300, passing));
            state.ResumeTiming();
        }
        auto entries = reader.dockMenuRead("/Applications/Safari.app", titles);
        if (!entries) state.SkipWithError("the menu was not read");
        benchmark::DoNotOptimize(entries);
        mac.loop.runUntilIdle();  // its log lines
    }
}
BENCHMARK(BM_dockMenuRead)
    ->Args({64, 0, 0})
    ->Args({50'000'000, 0, 0})
    ->Args({50'000'000, 0, 1})
    ->Args({64, 5'000, 0})
    ->Args({64, 5'000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
