// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "bench/ProgramRun.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

using namespace tamsel;

constexpr int windowCount = 5000;
constexpr int frameCount = 600;
constexpr double step = 0.05;

// One application of 5,000 windows, each titled apart, laid on 600 frames that repeat: every
// frame holds eight or nine of its windows, one over the other.
sim::Scenario stackedScenario() {
    sim::Scenario scenario = bench::crowdedScenario(1, windowCount);
    auto& windows = scenario.running.back().windows;
    for (size_t w = 0; w < windows.size(); ++w) {
        const int f = static_cast<int>(w) % frameCount;
        windows[w].frame = Rect(40 + (f * 37) % 700, 60 + (f * 23) % 400, 480 + (f * 13) % 320, 320 + (f * 7) % 240);
    }
    return scenario;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int64_t trimmedResidentBytes() {
    malloc_trim(0);
    return bench::residentBytes();
}

// The pointer comes to rest on the application's button, as `tamsel` sees it off screen. The
// time runs from there to the list shown with its thumbnails settled: every card has its picture
// and a further step captures nothing more. "show_ms" is the time to the list shown,
// "stall_ms" the longest step of 50 ms of virtual time (the program answers nothing meanwhile),
// "captures" the windows captured. Resident memory grows by "rss_growth_shown" from before the
// hover to the settled list, and by "rss_growth_closed" to a second after the pointer left and
// the list closed. Between runs the thumbnails age past their freshness, so each run captures
// afresh. The counters are those of the last run: the first run of a program makes the popup's
// panel and its fonts too, later runs only show it again.
void BM_WindowListOf5000WindowsOn600Frames(benchmark::State& state) {
    bench::offscreenQt();
    bench::ProgramRun run(stackedScenario());
    run.program.launch();
    AppCoordinator& coordinator = run.program.delegate.coordinator;
    sim::SimMac& mac = run.program.mac.mac();
    std::optional<TaskbarItem> found = run.runUntilButtonOf(windowCount, 600);
    if (found) {
        // Its windows as the bar holds them once the program has settled.
        run.run(5);
        found = run.runUntilButtonOf(windowCount, 0);
    }
    if (!found) {
        state.SkipWithError("the application's button never showed its 5,000 windows");
        return;
    }
    TaskbarBarSeam& bar = *coordinator.bars().primaryBar();
    const TaskbarItem& item = *found;
    const HitTarget target = HitTarget::item(item.id);
    const Rect anchor = *bar.screenFrame(target);
    const Rect primary = mac.desktop.displays().front().frame;
    const double primaryHeight = primary.height();
    WindowListControllerSeam& list = coordinator.popups().windowList();
    const auto settled = [&] {
        const auto& thumbnails = list.model().thumbnails;
        for (size_t i = 0; i < std::min<size_t>(item.windows.size(), WindowListModel::maxCards); ++i)
            if (!thumbnails.contains(item.windows[i].id)) return false;
        return true;
    };

    double shown = 0, stall = 0;
    int captures = 0;
    int64_t growthShown = 0, growthClosed = 0;
    bool stayedOpen = false;
    for (auto _ : state) {
        state.PauseTiming();
        const int64_t before = trimmedResidentBytes();
        const int capturedBefore = mac.screenCapture.captureCalls();
        state.ResumeTiming();
        const auto start = Clock::now();
        mac.events.setPointer({anchor.midX(), primaryHeight - anchor.midY()});
        coordinator.hoverChanged(bar, target);
        stall = 0;
        shown = 0;
        for (int i = 0; i < 24000; ++i) {
            const auto stepStart = Clock::now();
            const int capturedThen = mac.screenCapture.captureCalls();
            run.run(step);
            stall = std::max(stall, millisecondsSince(stepStart));
            const bool visible = list.visibleItemID() == item.id;
            if (visible && shown == 0) shown = millisecondsSince(start);
            if (visible && settled() && mac.screenCapture.captureCalls() == capturedThen) break;
        }
        state.PauseTiming();
        captures = mac.screenCapture.captureCalls() - capturedBefore;
        growthShown = bench::residentBytes() - before;
        // Off to the other display, away from button and list.
        mac.events.setPointer({primary.maxX() + 100, primary.midY()});
        coordinator.hoverChanged(bar, std::nullopt);
        run.run(1);
        stayedOpen = stayedOpen || list.visibleItemID();
        growthClosed = bench::residentBytes() - before;
        // The thumbnails are no longer fresh for the next run.
        run.run(11);
        state.ResumeTiming();
    }
    if (stayedOpen) state.SkipWithError("the list stayed open after the pointer left");
    const auto bytes = [](int64_t growth) {
        return benchmark::Counter(static_cast<double>(growth), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    };
    state.counters["show_ms"] = shown;
    state.counters["stall_ms"] = stall;
    state.counters["captures"] = captures;
    state.counters["rss_growth_shown"] = bytes(growthShown);
    state.counters["rss_growth_closed"] = bytes(growthClosed);
}
BENCHMARK(BM_WindowListOf5000WindowsOn600Frames)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowListOf5000WindowsOn600Frames)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
