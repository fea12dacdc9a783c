// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "bench/ProgramRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

namespace {

using namespace tamsel;

// Whether the main bar shows buttons of running applications with their windows read.
bool showsButtons(bench::ProgramRun& run) {
    const auto* bar = run.program.delegate.coordinator.bars().primaryBar();
    if (!bar) return false;
    for (const auto& item : bar->items())
        if (item.kind != TaskbarItem::Kind::launcher && !item.windows.empty()) return true;
    return false;
}

// From making the program to the first buttons of running applications on the main bar, in
// steps of 50 ms of virtual time; "virtual_s" is how much virtual time it took.
void firstButtons(benchmark::State& state, int apps, int windowsEach) {
    bench::offscreenQt();
    const auto scenario = bench::crowdedScenario(apps, windowsEach);
    for (auto _ : state) {
        std::optional<bench::ProgramRun> run;
        run.emplace(scenario);
        run->program.launch();
        double waited = 0;
        while (!showsButtons(*run) && waited < 600) {
            run->run(0.05);
            waited += 0.05;
        }
        state.counters["virtual_s"] = waited;
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}

// One title change of a window and the refresh it causes, every timer within 0.2 s run.
void titleChange(benchmark::State& state, int apps, int windowsEach) {
    bench::offscreenQt();
    bench::ProgramRun run(bench::crowdedScenario(apps, windowsEach));
    run.program.launch();
    for (int i = 0; i < 600 && !showsButtons(run); ++i) run.run(0.05);
    run.run(5);
    auto& desktop = run.program.mac.mac().desktop;
    const auto window = desktop.windows(5000).front();
    int n = 0;
    for (auto _ : state) {
        desktop.setTitle(window.serial, "Renamed " + std::to_string(n++));
        run.run(0.2);
    }
}

void BM_FirstButtons_OneAppOf10000Windows(benchmark::State& state) { firstButtons(state, 1, 10000); }
void BM_FirstButtons_2000AppsOf5Windows(benchmark::State& state) { firstButtons(state, 2000, 5); }
void BM_TitleChange_OneAppOf10000Windows(benchmark::State& state) { titleChange(state, 1, 10000); }
void BM_TitleChange_2000AppsOf5Windows(benchmark::State& state) { titleChange(state, 2000, 5); }

BENCHMARK(BM_FirstButtons_OneAppOf10000Windows)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstButtons_2000AppsOf5Windows)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleChange_OneAppOf10000Windows)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleChange_2000AppsOf5Windows)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
