#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/windows/TitleBarMenuWatcher.h"
#include "platform/WindowServer.h"
#include "platform/sim/SimMac.h"

namespace {

using namespace tamsel;

constexpr int columns = 20;
constexpr int rows = 15;

// 300 standard windows of 60 applications side by side on one display, none covering another,
// and a watcher whose right mouse-down lands in the back-most window's title bar: the hit test
// walks the whole window list before the accessibility questions.
struct TiledDesktop {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    TitleBarMenuWatcher watcher{mac.platform(), diagnostics};
    platform::Event down;
    platform::Event up;
    int menus = 0;

    TiledDesktop() {
        sim::SimDisplay display;
        display.frame = {0, 0, 1800, 1200};
        mac.desktop.reset({display});
        const double width = display.frame.width() / columns, height = (display.frame.height() - 30) / rows;
        for (int a = 0; a < columns * rows / 5; ++a) {
            sim::SimApp app;
            app.pid = 1000 + a;
            app.bundleID = "com.example.tiled" + std::to_string(a);
            app.name = "Tiled " + std::to_string(a);
            std::vector<sim::SimWindow> windows;
            for (int w = 0; w < 5; ++w) {
                const int cell = a * 5 + w;
                sim::SimWindow window;
                window.title = "Window " + std::to_string(cell);
                window.frame = Rect((cell % columns) * width, 30 + (cell / columns) * height, width, height);
                windows.push_back(window);
            }
            mac.desktop.addRunning(app, windows);
        }
        watcher.onMenu = [this](const platform::AXUIElement&, int32_t, Point) { ++menus; };
        const sim::SimWindow back = mac.desktop.allWindows().back();
        down.type = platform::EventType::rightMouseDown;
        down.location = {back.frame.minX() + 2, back.frame.minY() + 10};
        down.buttonNumber = 1;
        up = down;
        up.type = platform::EventType::rightMouseUp;
    }
};

void BM_TitleBarRightMouseDown(benchmark::State& state) {
    TiledDesktop desk;
    int64_t clicks = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(desk.watcher.handle(platform::EventType::rightMouseDown, desk.down));
        desk.watcher.handle(platform::EventType::rightMouseUp, desk.up);
        // The menus it asks for wait on the main loop; they are let go now and then.
        if (++clicks % 256 == 0) {
            state.PauseTiming();
            desk.mac.loop.runUntilIdle();
            state.ResumeTiming();
        }
    }
    desk.mac.loop.runUntilIdle();
    if (desk.menus == 0) state.SkipWithError("the click hit no title bar");
}
BENCHMARK(BM_TitleBarRightMouseDown)->Unit(benchmark::kMicrosecond);

// The window server's part alone: the on-screen list read and parsed.
void BM_TitleBarWindowList(benchmark::State& state) {
    TiledDesktop desk;
    const platform::Platform platform = desk.mac.platform();
    for (auto _ : state) benchmark::DoNotOptimize(platform::onScreenWindowList(*platform.windowServer));
}
BENCHMARK(BM_TitleBarWindowList)->Unit(benchmark::kMicrosecond);

// Of that, what the simulated window server takes to make its list.
void BM_TitleBarSimulatedList(benchmark::State& state) {
    TiledDesktop desk;
    for (auto _ : state) benchmark::DoNotOptimize(desk.mac.desktop.windowList(17));
}
BENCHMARK(BM_TitleBarSimulatedList)->Unit(benchmark::kMicrosecond);

}  // namespace
