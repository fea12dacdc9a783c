#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/AppCoordinator.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/tracking/WindowRegistry.h"
#include "app/windows/WindowSwitcher.h"
#include "bench/BusyApplications.h"
#include "platform/sim/SimMac.h"
#include "tests/app/tracking/RegistrySettle.h"

namespace {

using namespace tamsel;

constexpr int applications = 60;
constexpr int windowsPerApplication = 5;

// A panel that is never asked to show: the measured path ends before the delayed show.
struct NoSurface final : WindowSwitcherSurface {
    bool isVisible() const override { return false; }
    Size installContent(Size) override { return {}; }
    std::pair<int, int> shownItems() const override { return {0, 0}; }
    void removeContent() override {}
    void setFrame(const Rect&) override {}
    void orderFrontRegardless() override {}
    void orderOut() override {}
};

// 60 applications with 5 windows each on one display, every window known to the registry and
// to a full record of use, and a switcher asking the coordinator for its items.
struct BusyDesktop {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory services{mac.platform(), diagnostics};
    std::unique_ptr<AppCoordinator> coordinator;
    WindowSwitcher switcher{mac.platform(), diagnostics, [](WindowSwitcherModel&) { return std::make_unique<NoSurface>(); }};

    BusyDesktop() {
        bench::addBusyApplications(mac.desktop, applications, windowsPerApplication, [](int a, int w) {
            return Rect(20.0 * w + a, 30.0 + 12 * w + a, 600, 400);
        });
        coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, services);
        TaskbarSettings s = coordinator->store().settings();
        s.privateBundleIDs = {"com.example.busy3", "com.example.busy7"};
        coordinator->store().setSettings(s);
        coordinator->start();
        test::settleRegistry(mac);
        for (const LiveWindow& window : coordinator->services().windows().allWindows())
            coordinator->switcherItems().mru().touch(window.record.id);
        switcher.buildItems = [this] { return coordinator->switcherItems().switcherItems(); };
    }
};

// What the tap's callback does for Option-Tab while the key waits: the items and the activation.
void BM_switcherBegin(benchmark::State& state) {
    BusyDesktop desk;
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.switcher.begin(platform::EventFlag::option, false));
        state.PauseTiming();
        desk.switcher.hide();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(desk.switcher.model().items.size());
}
BENCHMARK(BM_switcherBegin)->Unit(benchmark::kMicrosecond);

}  // namespace
