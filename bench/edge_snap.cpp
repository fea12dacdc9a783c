#include <benchmark/benchmark.h>

#include <memory>

#include "app/arrangement/EdgeSnapWatcher.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/DisplayCoordinator.h"
#include "platform/sim/SimMac.h"

namespace {

using namespace tamsel;

struct NoPreview : SnapPreviewSurface {
    void setFrame(const Rect&) override {}
    void orderFrontRegardless() override {}
    void orderOut() override {}
};

// One drag event of a moving window once its zone is set: three displays side by side, the
// pointer on the middle display's top edge, where it stays.
void BM_zoneUpdateInZone(benchmark::State& state) {
    sim::SimMac mac;
    sim::SimDisplay display;
    for (int d = 2; d <= 3; ++d) {
        display.id = static_cast<platform::DisplayID>(d);
        display.uuid = "display-" + std::to_string(d);
        display.frame = Rect(1440 + 1920.0 * (d - 2), 0, 1920, 1080);
        mac.desktop.plugDisplay(display, 0);
    }
    DiagnosticsCenter diagnostics{mac.platform()};
    DisplayCoordinator displays{mac.platform(), diagnostics};
    displays.start();
    EdgeSnapWatcher watcher(mac.platform(), [] { return std::make_unique<NoPreview>(); });
    watcher.displays = [&displays] { return displays.displays; };
    mac.events.setPointer({2000, 1});
    watcher.updateZone();
    if (!watcher.zone() || watcher.zone()->target != SnapTarget::maximize) state.SkipWithError("no zone");
    for (auto _ : state) watcher.updateZone();
    state.counters["displays"] = static_cast<double>(displays.displays.size());
}
BENCHMARK(BM_zoneUpdateInZone)->Unit(benchmark::kMicrosecond);

}  // namespace
