/*
 * Times the settings window offscreen, both opened from nothing and switched between two pages.
 * Both benchmarks go through AppCoordinator::openSettings, and the factory keeps a pointer to the
 * window made on the way so that it can be rendered into an image. The first-open benchmark
 * rebuilds the whole shell for each iteration with the clock stopped, whereas the page switch
 * keeps one shell and one window throughout.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/settings/views/SettingsPageView.h"
#include "app/settings/views/SettingsView.h"
#include "app/settings/views/SettingsWindow.h"
#include "app/shell/AppCoordinator.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/sim/SimMac.h"

#include <QApplication>
#include <QImage>

namespace {

using namespace tamsel;

// Makes the application on the first call and returns the same one afterwards. The platform
// variable must be set before construction, when Qt picks its plugin, and a value already in the
// environment wins. The arguments are static because QApplication goes on referring to them.
QApplication& settingsBenchApp() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_settings_open";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// The base services with the settings window the program uses.
struct SettingsBenchFactory : ServiceFactory {
    using ServiceFactory::ServiceFactory;
    // Not owned: null until makeSettingsWindow has run, and valid only as long as the window
    // handed to the caller lives.
    SettingsWindow* window = nullptr;
    std::unique_ptr<SettingsWindowSeam> makeSettingsWindow() override {
        auto made = std::make_unique<SettingsWindow>(
            SettingsContext{platform, diagnostics, LanguageEnvironment{{"en", "ko"}, {"en"}, {"en-US"}}});
        window = made.get();
        return made;
    }
};

// The first open: the window made, a page described, laid out and painted offscreen. The
// Taskbar page is the longest.
void BM_SettingsFirstOpen(benchmark::State& state, SettingsTab tab) {
    settingsBenchApp();
    QImage image(780, 580, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto mac = std::make_unique<sim::SimMac>();
        auto diagnostics = std::make_unique<DiagnosticsCenter>(mac->platform());
        auto factory = std::make_unique<SettingsBenchFactory>(mac->platform(), *diagnostics);
        auto coordinator = std::make_unique<AppCoordinator>(mac->platform(), *diagnostics, *factory);
        state.ResumeTiming();
        // This call has to reach makeSettingsWindow, because the next line uses the pointer that
        // it sets.
        coordinator->openSettings(tab);
        factory->window->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        // Taken down in the reverse order of making, since the coordinator was given the factory
        // and the diagnostics by reference and all of them rest on the simulated Mac.
        coordinator.reset();
        factory.reset();
        diagnostics.reset();
        mac.reset();
        // No event loop runs here, so objects released with deleteLater would otherwise pile up
        // from one iteration to the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_SettingsFirstOpen, general, SettingsTab::general)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsFirstOpen, taskbar, SettingsTab::taskbar)->Unit(benchmark::kMillisecond);

// A switch between the General and the Taskbar page of the open window, the new page painted.
void BM_SettingsSwitchPage(benchmark::State& state) {
    settingsBenchApp();
    sim::SimMac mac;
    DiagnosticsCenter diagnostics(mac.platform());
    SettingsBenchFactory factory(mac.platform(), diagnostics);
    AppCoordinator coordinator(mac.platform(), diagnostics, factory);
    coordinator.openSettings(SettingsTab::general);
    QImage image(780, 580, QImage::Format_ARGB32_Premultiplied);
    // The window already shows General, so the first iteration goes to Taskbar, the second back to
    // General, and each one is a real change of page.
    bool general = false;
    for (auto _ : state) {
        coordinator.openSettings(general ? SettingsTab::general : SettingsTab::taskbar);
        general = !general;
        factory.window->render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsSwitchPage)->Unit(benchmark::kMillisecond);

}  // namespace
