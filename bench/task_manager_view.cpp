/*
 * Times the painting of the task manager's view after its data has changed. Each iteration
 * advances the snapshot and applies it to the model with the clock stopped, then renders the view
 * into an image, so the cost of the model's own update stays out of the result.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "platform/sim/SimMac.h"

#include "bench/TaskManagerMachine.h"

#include "app/taskmanager/views/TaskManagerView.h"

#include <QApplication>
#include <QImage>

namespace {

using namespace tamsel;

// Must be called before any widget is made, as Qt requires an application object first. One object
// serves the whole process, with static arguments that outlive the call.
QApplication& viewBenchApp() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_task_manager_view";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// One redraw of the open window on the Processes tab after a sample of 600 processes: the
// visible rows described and everything painted into an offscreen image.
void BM_TaskManagerViewRedraw(benchmark::State& state) {
    viewBenchApp();
    sim::SimMac mac;
    DiagnosticsCenter diagnostics(mac.platform());
    SettingsStore store(mac.platform(), diagnostics);
    TaskManagerModel model(mac.platform(), diagnostics);
    model.setTab(TaskManagerTab::processes);
    SystemSnapshot snapshot = bench::machine();
    model.apply(snapshot);
    TaskManagerView view(model, store, mac.platform());
    // The same size as the image below, so the render covers the whole view without clipping.
    view.resize(760, 520);
    QImage image(760, 520, QImage::Format_ARGB32_Premultiplied);
    uint64_t step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        bench::advance(snapshot, step++);
        // Passed without a move, because the next iteration advances this same snapshot.
        model.apply(snapshot);
        state.ResumeTiming();
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = static_cast<double>(model.rows().size());
}
BENCHMARK(BM_TaskManagerViewRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
