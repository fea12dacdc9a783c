// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "bench/ProgramRun.h"

#include "app/program/LiveRun.h"
#include "app/shell/AppLanguage.h"
#include "core/Localization.h"
#include "platform/ImageMemory.h"
#include "platform/host/QtSurfaceLook.h"

#include <benchmark/benchmark.h>

#include <vector>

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
// windows. "kept_images" is the address range of freed captures kept for the next capture,
// "kept_resident" the part of it that holds its pages (the last freed, which the next capture
// takes); "heap_growth" is the growth of the bytes allocated. The CPU time is the whole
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
    LiveRun run(program);
    run.launchSoon();
    runFor(3000);
    if (!program.delegate.coordinator.shellWindows().isOnboardingOpen())
        state.SkipWithError("the first-run window is not open");

    bench::FocusCycle focus(mac.desktop);
    const int64_t start = bench::residentBytes();
    const size_t heapStart = mallinfo2().uordblks;
    for (auto _ : state) {
        focus.change();
        runFor(50);
    }
    const auto bytes = [](int64_t value) {
        return benchmark::Counter(static_cast<double>(value), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    };
    state.counters["rss_growth"] = bytes(bench::residentBytes() - start);
    state.counters["kept_images"] = bytes(static_cast<int64_t>(platform::ImageMemory::shared().keptBytes()));
    state.counters["kept_resident"] = bytes(static_cast<int64_t>(platform::ImageMemory::shared().residentKeptBytes()));
    state.counters["heap_growth"] = bytes(static_cast<int64_t>(mallinfo2().uordblks) - static_cast<int64_t>(heapStart));
    run.stop();
    program.delegate.applicationWillTerminate();
}
BENCHMARK(BM_ProgramFocusChange)->Iterations(2000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
