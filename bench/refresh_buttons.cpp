/*
 * Times refreshButtons() of a real coordinator on a simulated desktop, with bars that record what
 * is published instead of drawing it. Services replaces the bar factory, so the coordinator that
 * BusyDesktop builds gets a BenchBar for each bar it asks for. The desktop is filled, started and
 * settled before the timed loop begins. One benchmark then refreshes with nothing changed, the
 * other after a rename made while the timer is paused.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/AppCoordinator.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/tracking/WindowRegistry.h"
#include "bench/BusyApplications.h"
#include "platform/sim/SimMac.h"
#include "tests/app/tracking/RegistrySettle.h"
#include "tests/support/InertBar.h"

namespace {

using namespace tamsel;

constexpr int applications = 60;
constexpr int windowsPerApplication = 5;

// A bar without views: it keeps what is published and counts the changes, as the bar model
// publishes only changed values.
struct BenchBar final : test::InertBar {
    explicit BenchBar(DisplayInfo display) { info = std::move(display); }

    void update(const DisplayInfo& display, bool) override { info = display; }
    Rect barFrame() const override { return {info.area.frame.minX(), 0, info.area.frame.width(), 48}; }
    bool isMainBar() const override { return info.area.isMain; }
    std::optional<double> measuredStartWidth() const override { return 300; }
    std::optional<double> measuredTrayWidth() const override { return 320; }
    double labeledWidth() const override { return labeled; }
    // Buttons and overflow are compared separately, so one call can add 2 to the count. A new
    // labeled width is kept for labeledWidth() but does not count as a change.
    void publish(TaskbarFit fit) override {
        if (shown != fit.shown) {
            shown = fit.shown;
            ++changes;
        }
        if (overflowed != fit.overflow) {
            overflowed = fit.overflow;
            ++changes;
        }
        labeled = fit.labeledWidth;
    }

    int changes = 0;
    double labeled = 0;
};

struct BenchBars : BarFactory {
    std::unique_ptr<TaskbarBarSeam> makeBar(const DisplayInfo& display, bool, SettingsStore&, TaskbarBarOwner&) override {
        return std::make_unique<BenchBar>(display);
    }
    void startClock() override {}
};

struct Services : ServiceFactory {
    using ServiceFactory::ServiceFactory;
    std::unique_ptr<BarFactory> makeBarFactory() override { return std::make_unique<BenchBars>(); }
};

// Two displays, 60 applications with 5 windows each spread over both, one bar per display
// with windows shown on their own display, and a registry that has read everything.
struct BusyDesktop {
    // The order of the members matters: each is built from those above it, and the coordinator is
    // destroyed before the services, diagnostics and Mac it was given.
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    Services services{mac.platform(), diagnostics};
    std::unique_ptr<AppCoordinator> coordinator;
    std::vector<uint64_t> serials;

    BusyDesktop() {
        sim::SimDisplay first;
        first.id = 1;
        first.uuid = "U1";
        first.frame = Rect(0, 0, 2560, 1440);
        sim::SimDisplay second = first;
        second.id = 2;
        second.uuid = "U2";
        second.frame = Rect(2560, 0, 2560, 1440);
        mac.desktop.reset({first, second});
        bench::addBusyApplications(mac.desktop, applications, windowsPerApplication, [](int a, int w) {
            // Neighboring windows of an application alternate between the displays, 150 windows on
            // each. Application 1, window 2 has an odd sum and lands at x = 2560 + 40 + 1 = 2601,
            // y = 30 + 24 + 1 = 55. The offsets stay small enough that no window crosses onto the
            // other display.
            return Rect(2560.0 * ((a + w) % 2) + 20.0 * w + a, 30.0 + 12 * w + a, 600, 400);
        });
        for (int a = 0; a < applications; ++a)
            for (const auto& window : mac.desktop.windows(1000 + a)) serials.push_back(window.serial);
        coordinator = std::make_unique<AppCoordinator>(mac.platform(), diagnostics, services);
        // This is a copy, so the edits count only once setSettings() stores them, which happens
        // before start().
        TaskbarSettings s = coordinator->store().settings();
        s.displayMode = DisplayMode::allDisplays;
        s.multiDisplayWindows = MultiDisplayWindows::thatDisplay;
        s.grouping = GroupingMode::groupWhenFull;
        coordinator->store().setSettings(s);
        coordinator->start();
        settle();
    }

    // The registry's pending read applied and the debounced refresh run.
    void settle() {
        test::settleRegistry(mac);
        // Comes after the read is applied; a refresh run earlier would still work from the old
        // windows.
        mac.loop.advance(ButtonRefresh::rebuildDelay);
    }
    int changes() const {
        int n = 0;
        // The unchecked cast holds because BenchBars makes nothing but BenchBar.
        for (const auto& [id, bar] : coordinator->bars().byDisplay()) n += static_cast<const BenchBar&>(*bar).changes;
        return n;
    }
};

// The common case of a debounced window event: nothing the bars show changed.
void BM_refreshButtonsUnchanged(benchmark::State& state) {
    BusyDesktop desk;
    // Called directly, so the debounce delay is not part of the time.
    for (auto _ : state) desk.coordinator->buttons().refreshButtons();
    state.counters["bars"] = static_cast<double>(desk.coordinator->bars().byDisplay().size());
    state.counters["windows"] = static_cast<double>(desk.coordinator->services().windows().allWindows().size());
}
BENCHMARK(BM_refreshButtonsUnchanged)->Unit(benchmark::kMicrosecond);

// One window's title changed: the registry has read it, and the refresh republishes its bar.
void BM_refreshButtonsAfterTitleChange(benchmark::State& state) {
    BusyDesktop desk;
    // Entry 150 of 300, which belongs to application 30, pid 1030.
    const uint64_t serial = desk.serials[desk.serials.size() / 2];
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The growing number makes each title new, so each iteration has a change to publish.
        desk.mac.desktop.setTitle(serial, "Renamed " + std::to_string(++round));
        // Not settle(): that also advances the loop by rebuildDelay, which could run the refresh
        // while the timer is paused and leave the timed call nothing to publish.
        test::settleRegistry(desk.mac);
        state.ResumeTiming();
        desk.coordinator->buttons().refreshButtons();
    }
    // A total since the bars were made, so it includes what they counted while the desktop was set
    // up.
    state.counters["published"] = static_cast<double>(desk.changes());
}
BENCHMARK(BM_refreshButtonsAfterTitleChange)->Unit(benchmark::kMicrosecond);

}  // namespace
