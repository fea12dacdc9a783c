// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "bench/ProgramRun.h"

#include <benchmark/benchmark.h>


#include <malloc.h>

namespace {

using namespace tamsel;

constexpr int applications = 40;
constexpr int windowsPerApplication = 5;

// A click on a window of the next application: the window comes to the front with its
// application, every timer due within the next second runs and the panels paint off screen.
// Each pass over the applications takes the next window of each, so every window comes
// forward in turn. Resident memory growth after the warm-up, when every window has been in
// front once and has its thumbnail, is the "rss_growth" counter; the growth over all but the
// first 100 measured changes is "rss_growth_after_100". Resident memory also holds the
// allocator's free space, whose touched pages creep up as small blocks move about the heap.
// The shipped program hands those back every 120 s (this off-screen assembly leaves that to
// the simulation), so "rss_growth_after_100" is measured after handing them back at both ends,
// and "rss_growth" without. "heap_growth" is the growth of the bytes actually allocated.
// "rss_growth_first_2000" is the growth from before the first change through the 2,000th,
// warm-up included, so that it counts the thumbnails kept of the windows that came forward.
int64_t trimmedResidentBytes() {
    malloc_trim(0);
    return bench::residentBytes();
}

void BM_FocusChange(benchmark::State& state) {
    bench::offscreenQt();
    bench::ProgramRun run(bench::crowdedScenario(applications, windowsPerApplication));
    run.program.launch();
    run.run(3);
    bench::FocusCycle focus(run.program.mac.mac().desktop);

    constexpr size_t firstChanges = 2000;
    const int64_t start = bench::residentBytes();
    int64_t atFirstChanges = start;
    size_t next = 0;
    auto change = [&] {
        focus.change();
        ++next;
        run.run(1);
        if (next == firstChanges) atFirstChanges = bench::residentBytes();
    };
    // Thumbnails keep filling in for one more pass over the applications after every window
    // has been in front, so the warm-up makes that pass too before memory is measured.
    for (size_t i = 0; i < focus.applications() * (focus.mostWindows() + 1); ++i) change();
    const int64_t before = bench::residentBytes();
    const size_t heapBefore = mallinfo2().uordblks;
    int64_t after100 = before;
    int changes = 0;
    for (auto _ : state) {
        change();
        if (++changes == 100) {
            state.PauseTiming();
            after100 = trimmedResidentBytes();
            state.ResumeTiming();
        }
    }
    const int64_t end = bench::residentBytes();
    const int64_t trimmedEnd = trimmedResidentBytes();
    const auto bytes = [](int64_t growth) {
        return benchmark::Counter(static_cast<double>(growth), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    };
    state.counters["rss_growth"] = bytes(end - before);
    state.counters["rss_growth_after_100"] = bytes(trimmedEnd - after100);
    state.counters["rss_growth_first_2000"] = bytes(atFirstChanges - start);
    state.counters["heap_growth"] = bytes(static_cast<int64_t>(mallinfo2().uordblks) - static_cast<int64_t>(heapBefore));
}
BENCHMARK(BM_FocusChange)->Iterations(2000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
