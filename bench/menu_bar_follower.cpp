#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/tray/MenuBarFollower.h"
#include "platform/sim/SimMac.h"
#include "tests/support/InertBar.h"

namespace {

using namespace tamsel;

// A top bar that takes its push.
struct TopBar : test::InertBar {
    Rect frame;
    double push = 0;
    void applyMenuBarOffset(double p) override { push = p; }
    double menuBarPush() const override { return push; }
    Rect barFrame() const override { return frame; }
};

// One tick while the menu bar hides itself and shows on the first display: three displays side
// by side, four top bars, 300 windows of 30 applications in the window list.
void BM_followerTick(benchmark::State& state) {
    sim::SimMac mac;
    mac.desktop.setMenuBarAutohides(true, 0);
    sim::SimDisplay display;
    for (int d = 2; d <= 3; ++d) {
        display.id = static_cast<platform::DisplayID>(d);
        display.frame = Rect(1440 + 1920.0 * (d - 2), 0, 1920, 1080);
        mac.desktop.plugDisplay(display, 0);
    }
    for (int a = 0; a < 30; ++a) {
        sim::SimApp app;
        app.pid = 2000 + a;
        app.name = "App " + std::to_string(a);
        std::vector<sim::SimWindow> windows;
        for (int w = 0; w < 10; ++w) {
            sim::SimWindow window;
            window.title = "Window " + std::to_string(w);
            window.frame = Rect(40.0 * w, 60 + 10.0 * a, 800, 600);
            windows.push_back(window);
        }
        mac.desktop.addRunning(app, windows);
    }
    // The pointer calls the first display's menu bar, which slides all the way in.
    mac.events.setPointer({700, 0});
    mac.loop.advance(1);

    const auto screens = mac.screens.screens();
    std::vector<TopBar> bars(4);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Rect screen = screens[std::min(i, screens.size() - 1)].frame;
        // The fourth bar shares the last display with the third, on its right half.
        const double x = i == 3 ? screen.midX() : screen.minX();
        const double width = i >= 2 ? screen.width() / 2 : screen.width();
        bars[i].frame = Rect(x, screen.maxY() - 48, width, 48);
    }
    MenuBarFollower follower(mac.platform());
    follower.bars = [&bars] {
        std::vector<TaskbarBarSeam*> list;
        for (auto& bar : bars) list.push_back(&bar);
        return list;
    };
    follower.tick();
    if (bars[0].push != 24) state.SkipWithError("the menu bar does not push the first bar");
    for (auto _ : state) follower.tick();
    state.counters["entries"] = static_cast<double>(mac.windowServer.copyWindowInfo(0, 0)->size());
}
BENCHMARK(BM_followerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
