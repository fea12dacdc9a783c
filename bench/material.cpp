// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "platform/sim/Scenario.h"
#include "platform/sim/SimMac.h"
#include "platform/sim/view/SimMaterials.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/OffscreenQt.h"

namespace {

using namespace tamsel;
using namespace tamsel::sim;

// The built-in scenario's Mac: its 1512 × 982 main display with its windows.
std::unique_ptr<SimMac> builtinMac() {
    bench::offscreenQt();
    auto mac = std::make_unique<SimMac>();
    mac->load(*Scenario::builtin().scenario);
    return mac;
}

// A 640 × 560 popup standing over a 48 pt bar at the bottom of the main display.
const Rect popup(436, 362, 640, 560);

// The backdrop of the popup, over and over, nothing behind it changing: the blur and tint of
// its piece of the display's kept picture.
void BM_MaterialBackdrop(benchmark::State& state) {
    auto mac = builtinMac();
    SimMaterials materials(mac->desktop, mac->loop);
    materials.backdrop(popup, platform::Material::hudWindow);
    for (auto _ : state) benchmark::DoNotOptimize(materials.backdrop(popup, platform::Material::hudWindow));
}
BENCHMARK(BM_MaterialBackdrop)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A window behind the popup moves by a point before each backdrop: the display is read again
// and painted again where the window was and is.
void BM_MaterialBackdropAfterAMove(benchmark::State& state) {
    auto mac = builtinMac();
    SimMaterials materials(mac->desktop, mac->loop);
    uint64_t serial = 0;
    for (const auto& app : mac->desktop.apps())
        for (const auto& window : mac->desktop.windows(app.pid))
            if (window.title == "tester — -zsh — 80×24") serial = window.serial;
    materials.backdrop(popup, platform::Material::hudWindow);
    double x = 140;
    for (auto _ : state) {
        x = x == 140 ? 141 : 140;
        mac->desktop.moveWindow(serial, Point{x, 380});
        benchmark::DoNotOptimize(materials.backdrop(popup, platform::Material::hudWindow));
    }
}
BENCHMARK(BM_MaterialBackdropAfterAMove)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The first backdrop of the popup: the display painted where the blur reads it.
void BM_MaterialFirstBackdrop(benchmark::State& state) {
    auto mac = builtinMac();
    for (auto _ : state) {
        SimMaterials materials(mac->desktop, mac->loop);
        benchmark::DoNotOptimize(materials.backdrop(popup, platform::Material::hudWindow));
    }
}
BENCHMARK(BM_MaterialFirstBackdrop)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Focus changes between two windows far above the bar, with the bar's backdrop watched (1) or
// no materials at all (0): what the materials add to a change no surface lies over, as they
// look at where it shows and leave the display unread.
void BM_MaterialFocusAway(benchmark::State& state) {
    auto mac = builtinMac();
    std::unique_ptr<SimMaterials> materials;
    std::unique_ptr<platform::Materials::Watch> watch;
    const Rect bar(0, 934, 1512, 48);
    if (state.range(0)) {
        materials = std::make_unique<SimMaterials>(mac->desktop, mac->loop);
        materials->backdrop(bar, platform::Material::hudWindow);
        watch = materials->watch(bar, [] {});
    }
    struct Shown {
        int32_t pid;
        uint64_t serial;
    };
    std::vector<Shown> windows;
    for (const auto& app : mac->desktop.apps())
        for (const auto& window : mac->desktop.windows(app.pid))
            if (window.title == "Apple" || window.title == "Recents") windows.push_back({app.pid, window.serial});
    size_t next = 0;
    for (auto _ : state) {
        const Shown& w = windows[next++ % windows.size()];
        mac->desktop.raise(w.serial);
        mac->desktop.activate(w.pid);
        mac->loop.advance(SimMaterials::delay * 2);
    }
    if (watch && !watch->isCurrent()) state.SkipWithError("the bar's backdrop was changed");
}
BENCHMARK(BM_MaterialFocusAway)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
