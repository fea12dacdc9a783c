/*
 * Times TaskManagerModel taking in a new snapshot when it already holds an earlier one. The first
 * apply happens before the loop, and each iteration advances the snapshot with the clock stopped.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "platform/sim/SimMac.h"

#include "bench/TaskManagerMachine.h"

namespace {

using namespace tamsel;
using bench::advance;
using bench::machine;

// One applied sample of the Processes tab, sorted by CPU, after the first one.
void BM_TaskManagerApply(benchmark::State& state) {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics(mac.platform());
    TaskManagerModel model(mac.platform(), diagnostics);
    model.setTab(TaskManagerTab::processes);
    SystemSnapshot snapshot = machine();
    model.apply(snapshot);
    uint64_t step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        advance(snapshot, step++);
        // The model is given a copy to move from, so `snapshot` stays whole for the next advance,
        // and the copying is not timed.
        SystemSnapshot next = snapshot;
        state.ResumeTiming();
        model.apply(std::move(next));
        benchmark::DoNotOptimize(model.rows().data());
    }
    state.counters["rows"] = static_cast<double>(model.rows().size());
}
BENCHMARK(BM_TaskManagerApply)->Unit(benchmark::kMicrosecond);

}  // namespace
