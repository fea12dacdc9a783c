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

// The window at the back comes to the front and becomes the active one, over and over; the
// screen repaints what changed over its picture, as a screen view does.
void raiseTheBackWindowOverAndOver(benchmark::State& state, ScreenScene scene) {
    QImage screen = renderScene(scene);
    TitleCache titles;
    WindowBodies bodies;
    MenuBarBackdrop backdrop;
    for (auto _ : state) {
        ScreenScene next = scene;
        next.windows.back().active = false;
        std::rotate(next.windows.begin(), next.windows.begin() + 1, next.windows.end());
        next.windows.back().active = true;
        {
            QPainter painter(&screen);
            paintScene(painter, next, changedRegion(scene, next), &titles, &bodies, &backdrop);
        }
        scene = std::move(next);
    }
}

// The window at the back of a crowd comes to the front.
void BM_RaiseRepaint(benchmark::State& state) {
    bench::offscreenQt();
    raiseTheBackWindowOverAndOver(state, crowdedScene());
}
BENCHMARK(BM_RaiseRepaint)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A few windows cascaded down the display, as a desktop of a handful of documents is: the
// window at the back comes to the front and becomes the active one, over and over. Each raise
// repaints where the windows it passes covered it.
void BM_RaiseCascaded(benchmark::State& state) {
    bench::offscreenQt();
    ScreenScene scene = crowdedScene();
    scene.windows.clear();
    for (int i = 0; i < 6; ++i)
        scene.windows.push_back({static_cast<uint64_t>(i + 1), 5000 + i, "Window " + std::to_string(i),
                                 Rect(80 + 90 * i, 60 + 50 * i, 640, 420), i == 5});
    raiseTheBackWindowOverAndOver(state, std::move(scene));
}
BENCHMARK(BM_RaiseCascaded)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The display of the focus-change benchmark: its crowd of windows, the menu bar naming the
// application in front and a Dock of every application.
ScreenScene programScene() {
    ScreenScene scene;
    scene.display = 1;
    scene.frame = Rect(0, 0, 1512, 982);
    scene.menuBar = Rect(0, 0, 1512, 37);
    scene.dock = Rect(0, 912, 1512, 70);
    constexpr int applications = 40, windowsEach = 5;
    for (int a = 0; a < applications; ++a) {
        const std::string name = "App " + std::to_string(a);
        scene.dockApps.push_back({name, "/Applications/" + name + ".app"});
        for (int w = 0; w < windowsEach; ++w) {
            const double x = 40 + (a * 37 + w * 11) % 756, y = 60 + (a * 23 + w * 17) % 491;
            scene.windows.push_back({static_cast<uint64_t>(a * windowsEach + w + 1), 5000 + a,
                                     name + " — document " + std::to_string(w), Rect(x, y, 640, 420), false});
        }
    }
    scene.windows.back().active = true;
    scene.menuTitle = "App " + std::to_string(applications - 1);
    return scene;
}

// A window of the next application comes to the front and becomes the active one, and the
// menu bar names its application: each pass over the applications takes the next window of
// each, as the focus-change benchmark does. The screen repaints what changed over its picture.
void BM_FocusRepaint(benchmark::State& state) {
    bench::offscreenQt();
    ScreenScene scene = programScene();
    size_t next = 0;
    const auto focusNext = [&](const ScreenScene& from) {
        ScreenScene to = from;
        const size_t apps = from.dockApps.size(), each = from.windows.size() / apps;
        const uint64_t serial = (next % apps) * each + (next / apps) % each + 1;
        ++next;
        to.windows.back().active = false;
        const auto raised = std::find_if(to.windows.begin(), to.windows.end(),
                                         [&](const SceneWindow& w) { return w.serial == serial; });
        std::rotate(raised, raised + 1, to.windows.end());
        to.windows.back().active = true;
        to.menuTitle = from.dockApps[(serial - 1) / each].name;
        return to;
    };
    // Every window comes forward once before the screen is measured, so the stacking is that
    // of the focus changes.
    for (size_t i = 0; i < scene.windows.size(); ++i) scene = focusNext(scene);
    QImage screen = renderScene(scene);
    TitleCache titles;
    WindowBodies bodies;
    MenuBarBackdrop backdrop;
    for (auto _ : state) {
        ScreenScene after = focusNext(scene);
        {
            QPainter painter(&screen);
            paintScene(painter, after, changedRegion(scene, after), &titles, &bodies, &backdrop);
        }
        scene = std::move(after);
    }
}
BENCHMARK(BM_FocusRepaint)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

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
    // The program keeps what its captures drew.
    CaptureCache kept;
    for (auto _ : state) benchmark::DoNotOptimize(capturedWindow(mac.desktop, shown, 480, 315, &kept));
}
BENCHMARK(BM_CaptureWindow)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
