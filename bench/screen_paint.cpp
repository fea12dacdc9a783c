// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "platform/sim/SimMac.h"
#include "platform/sim/view/ScreenPainter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/OffscreenQt.h"
#include <QImage>
#include <QPainter>

namespace {

using namespace tamsel;
using namespace tamsel::sim;

constexpr int windowCount = 200;

// A display crowded as the focus-change benchmark's: 640 x 420 windows spread over it.
ScreenScene crowdedScene() {
    ScreenScene scene;
    scene.display = 1;
    scene.frame = Rect(0, 0, 1440, 900);
    scene.menuBar = Rect(0, 0, 1440, 24);
    scene.menuTitle = "Front";
    scene.dock = Rect(0, 830, 1440, 70);
    for (int i = 0; i < windowCount; ++i) {
        const int a = i / 5, w = i % 5;
        const double x = 40 + (a * 37 + w * 11) % 720, y = 60 + (a * 23 + w * 17) % 450;
        scene.windows.push_back({static_cast<uint64_t>(i + 1), 5000 + a, "Window " + std::to_string(i), Rect(x, y, 640, 420),
                                 i == windowCount - 1});
    }
    return scene;
}

// The window at the back comes to the front and becomes the active one; the screen repaints
// what changed over its picture, as a screen view does.
void BM_RaiseRepaint(benchmark::State& state) {
    bench::offscreenQt();
    ScreenScene scene = crowdedScene();
    QImage screen = renderScene(scene);
    TitleCache titles;
    for (auto _ : state) {
        ScreenScene next = scene;
        next.windows.back().active = false;
        std::rotate(next.windows.begin(), next.windows.begin() + 1, next.windows.end());
        next.windows.back().active = true;
        {
            QPainter painter(&screen);
            paintScene(painter, next, changedRegion(scene, next), &titles);
        }
        scene = std::move(next);
    }
}
BENCHMARK(BM_RaiseRepaint)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A thumbnail of the window in front at twice its 240-point width, as the previews ask.
void BM_CaptureWindow(benchmark::State& state) {
    bench::offscreenQt();
    SimMac mac;
    SimDisplay display;
    display.id = 1;
    display.frame = Rect(0, 0, 1440, 900);
    mac.desktop.reset({display});
    SimApp app;
    app.pid = 10;
    app.name = "Front";
    SimWindow window;
    window.title = "Front — document 0";
    window.frame = Rect(100, 100, 640, 420);
    mac.desktop.addRunning(app, {window});
    mac.desktop.startFrontmost(10);
    const SimWindow shown = *mac.desktop.windowTitled(10, window.title);
    // The program keeps the titles its captures elided.
    TitleCache titles;
    for (auto _ : state) benchmark::DoNotOptimize(capturedWindow(mac.desktop, shown, 480, 315, &titles));
}
BENCHMARK(BM_CaptureWindow)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
