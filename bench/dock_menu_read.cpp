#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/DockMenuReader.h"
#include "core/WindowTitle.h"
#include "platform/sim/SimMac.h"

namespace {

using namespace tamsel;

// Safari with three windows and items of its own; the first window's title is as long as the
// argument (64 bytes, or 50 million as a page may make it).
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
// menu opened, polled until it settles, read whole and closed. Goal: under 2 ms whatever the
// titles' length.
void BM_dockMenuRead(benchmark::State& state) {
    sim::SimMac mac(*sim::Scenario::parse(browserDesk).scenario);
    const std::string title(static_cast<size_t>(state.range(0)), 'a');
    mac.desktop.setTitle(mac.desktop.windowTitled(300, "Start Page")->serial, title);
    DiagnosticsCenter diagnostics(mac.platform());
    DockMenuReader reader(mac.platform(), diagnostics);
    // The window titles as the bar holds them.
    const std::set<std::string> titles = {WindowTitle::bounded(title), "Apple", "Wikipedia"};
    for (auto _ : state) {
        auto entries = reader.dockMenuRead("/Applications/Safari.app", titles);
        if (!entries) state.SkipWithError("the menu was not read");
        benchmark::DoNotOptimize(entries);
        mac.loop.runUntilIdle();  // its log lines
    }
}
BENCHMARK(BM_dockMenuRead)->Arg(64)->Arg(50'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
