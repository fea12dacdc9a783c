// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "bench/ProgramRun.h"

#include "app/program/ClockDriver.h"
#include "app/program/OnScreen.h"
#include "app/program/ScreenPaintGate.h"
#include "app/shell/AppLanguage.h"
#include "core/Localization.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/sim/view/PointerFollower.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <malloc.h>

namespace {

using namespace tamsel;

constexpr int applications = 40;
constexpr int windowsPerApplication = 5;

// Runs Qt's event loop, the program's main queue, for `milliseconds` of this machine's time.
void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The whole program as `tamsel` runs it (app/main.cpp), off screen: the live runtime with its
// threads and Qt's event loop as the main queue, the screens as windows of this machine with the
// pointer followed, the simulated clock following real time, and the first-run window open, as
// at a first start. 200 windows of 40 applications; each change raises the next window with its
// application, as a click on it does, and lets the program run for 50 ms of real time before the
// next. "rss_growth" is the growth of resident memory (VmRSS) from the launch settled (3 s)
// through the 2,000th change, warm-up included: most of it is the window previews' images, which
// fill their budget (`PreviewService::imageBudget`, 6.3 MB) within the first pass over the
// windows. "heap_growth" is the growth of the bytes allocated. The CPU time is the whole
// process's, threads included.
void BM_ProgramFocusChange(benchmark::State& state) {
    bench::offscreenQt();
    host::useSurfaceStyle();
    Program program(ProgramMac::Presentation::onScreen, std::nullopt,
                    bench::crowdedScenario(applications, windowsPerApplication), ProgramMac::Runtime::live);
    Localization::shared().use(AppLanguage::preferredLocalization(AppLanguage::launchEnvironment(program.mac.platform())));
    auto& mac = program.mac.mac();
    // What's New was seen for this version; the first run is not over, so its window opens.
    program.mac.platform().defaults->standard().set(WhatsNewController::lastSeenVersionKey,
                                                    appShortVersion(mac.processInfo));
    OnScreen onScreen(program);
    std::vector<QWidget*> screenWidgets;
    for (const auto& view : onScreen.screens()) screenWidgets.push_back(view.get());
    ScreenPaintGate screenGate(std::move(screenWidgets));
    sim::PointerFollower pointer(mac.desktop, mac.events);
    QElapsedTimer real;
    real.start();
    ClockDriver clock(
        mac.loop, [&program](double seconds) { program.mac.advance(std::max(seconds, 1e-6), std::max(seconds, 0.001)); },
        [&real] { return static_cast<double>(real.nsecsElapsed()) / 1e9; });
    QTimer::singleShot(0, [&] {
        program.launch();
        screenGate.launched();
        clock.start();
    });
    runFor(3000);
    if (!program.delegate.coordinator.shellWindows().isOnboardingOpen())
        state.SkipWithError("the first-run window is not open");

    auto& desktop = mac.desktop;
    // Taken once: the desktop lists windows in stacking order, which every raise changes.
    struct AppWindows {
        int32_t pid;
        std::vector<uint64_t> serials;
    };
    std::vector<AppWindows> apps;
    for (const auto& app : desktop.apps()) {
        AppWindows entry{app.pid, {}};
        for (const auto& window : desktop.windows(app.pid)) entry.serials.push_back(window.serial);
        if (!entry.serials.empty()) apps.push_back(std::move(entry));
    }
    const int64_t start = bench::residentBytes();
    const size_t heapStart = mallinfo2().uordblks;
    size_t next = 0;
    for (auto _ : state) {
        const auto& app = apps[next % apps.size()];
        desktop.raise(app.serials[(next / apps.size()) % app.serials.size()]);
        desktop.activate(app.pid);
        ++next;
        runFor(50);
    }
    const auto bytes = [](int64_t value) {
        return benchmark::Counter(static_cast<double>(value), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    };
    state.counters["rss_growth"] = bytes(bench::residentBytes() - start);
    state.counters["heap_growth"] = bytes(static_cast<int64_t>(mallinfo2().uordblks) - static_cast<int64_t>(heapStart));
    clock.stop();
    program.delegate.applicationWillTerminate();
}
BENCHMARK(BM_ProgramFocusChange)->Iterations(2000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
