// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "bench/ProgramRun.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tamsel;

constexpr int applications = 40;
constexpr int windowsPerApplication = 5;
constexpr int warmUpChanges = 100;

// A click on a window of the next application: the window comes to the front with its
// application, every timer due within the next second runs and the panels paint off screen.
// Resident memory growth after the first changes is the "rss_growth" counter.
void BM_FocusChange(benchmark::State& state) {
    bench::offscreenQt();
    bench::ProgramRun run(bench::crowdedScenario(applications, windowsPerApplication));
    run.program.launch();
    run.run(3);
    auto& desktop = run.program.mac.mac().desktop;
    std::vector<sim::SimApp> apps;
    for (const auto& app : desktop.apps())
        if (!desktop.windows(app.pid).empty()) apps.push_back(app);

    size_t next = 0;
    auto change = [&] {
        const auto& app = apps[next++ % apps.size()];
        const auto windows = desktop.windows(app.pid);
        desktop.raise(windows[next % windows.size()].serial);
        desktop.activate(app.pid);
        run.run(1);
    };
    for (int i = 0; i < warmUpChanges; ++i) change();
    const int64_t before = bench::residentBytes();
    for (auto _ : state) change();
    state.counters["rss_growth"] = benchmark::Counter(static_cast<double>(bench::residentBytes() - before),
                                                      benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}
BENCHMARK(BM_FocusChange)->Iterations(2000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
