// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "bench/ProgramRun.h"
#include "app/program/ScreenPaintGate.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>

namespace {

using namespace tamsel;

// Notes when a widget first paints.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            for (QWidget* panel : shownPanels())
                if (widget && (widget == panel || panel->isAncestorOf(widget))) painted = true;
        }
        return false;
    }
    bool painted = false;
};

// From nothing to the first bar painted, as `tamsel` starts: Qt, the built-in scenario, the
// program with its screens, the launch and the first paint of a bar. Each phase is a counter
// in milliseconds; the first run pays for Qt and its fonts, later runs only for the program.
void BM_StartupToFirstBarPainted(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        bench::offscreenQt();
        const double qt = clock.nsecsElapsed() / 1e6;
        const auto scenario = *sim::Scenario::builtin().scenario;
        const double parsed = clock.nsecsElapsed() / 1e6;
        std::optional<bench::ProgramRun> run;
        run.emplace(scenario);
        const double made = clock.nsecsElapsed() / 1e6;
        FirstPaint watch;
        qApp->installEventFilter(&watch);
        // As `tamsel` does: the screens paint after the bar.
        std::vector<QWidget*> screens;
        for (const auto& view : run->screens) screens.push_back(view.get());
        std::optional<ScreenPaintGate> gate(std::in_place, std::move(screens));
        run->program.launch();
        gate->launched();
        const double launched = clock.nsecsElapsed() / 1e6;
        while (!watch.painted && clock.elapsed() < 10000) run->run(0.001);
        const double painted = clock.nsecsElapsed() / 1e6;
        // The clock stops at the first bar painted: the screens' own first picture, which
        // closing the gate paints at once, comes after it.
        state.PauseTiming();
        gate.reset();
        qApp->removeEventFilter(&watch);
        state.counters["qt_ms"] = qt;
        state.counters["scenario_ms"] = parsed - qt;
        state.counters["program_ms"] = made - parsed;
        state.counters["launch_ms"] = launched - made;
        state.counters["first_paint_ms"] = painted - launched;
        state.counters["total_ms"] = painted;
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstBarPainted)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstBarPainted)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
