// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "bench/ProgramRun.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "app/taskbar/TaskbarBarFactory.h"
#include "platform/host/QtMenus.h"

namespace {

using namespace tamsel;

// One application of `windows` windows, each with a title of some 300 characters: far wider
// than a menu may grow, so every window's entry is cut.
sim::Scenario longTitles(int windows) {
    sim::Scenario scenario = bench::crowdedScenario(1, windows);
    for (auto& running : scenario.running) {
        if (running.app.pid != 5000) continue;
        int n = 0;
        for (auto& window : running.windows)
            window.title = "Meeting notes " + std::to_string(n++) +
                           " — minutes of the quarterly planning meeting with the design, research and support "
                           "teams, the open questions on the spring release, the budget for the new offices "
                           "and everything else that came up, kept for whoever missed it.txt";
    }
    return scenario;
}

// The program running with the application of 5,000 windows of long titles, where its button is,
// and one presenter that measures the button's menu to place it and then shows it, as in `tamsel`.
struct LongTitlesRun {
    bench::ProgramRun run{longTitles(5000)};
    sim::SimMac& mac = run.program.mac.mac();
    host::QtMenus menus{mac.loop, mac.screens, mac.notifications, &mac.appearance};
    TaskbarBar* bar = nullptr;
    std::optional<Point> button;

    LongTitlesRun() {
        mac.menus.measure = [this](const platform::Menu& menu) { return menus.size(menu); };
        run.program.launch();
        const auto item = run.runUntilButtonOf(5000, 60);
        bar = dynamic_cast<TaskbarBar*>(run.program.delegate.coordinator.bars().primaryBar());
        if (bar && item)
            if (const auto frame = bar->controller().model.frames.find(HitTarget::item(item->id));
                frame != bar->controller().model.frames.end())
                button = Point{frame->second.midX(), frame->second.midY()};
    }
};

// The right click on the application's button, as `tamsel` opens its menu: the menu built and
// measured to be placed beside the button, then built again, shown off screen and painted once.
void BM_AppButtonMenu_5000LongTitles(benchmark::State& state) {
    bench::offscreenQt();
    LongTitlesRun program;
    auto& [run, mac, menus, bar, button] = program;
    if (!button) {
        state.SkipWithError("no button with 5,000 windows");
        return;
    }
    size_t items = 0;
    for (auto _ : state) {
        mac.menus.dismiss();
        bar->controller().showContextMenu(*button);
        const auto& shown = mac.menus.shown.back();
        items = shown.menu.items.size();
        QTimer::singleShot(0, [&menus] {
            if (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) open->repaint();
            menus.cancelTracking();
        });
        menus.popUp(shown.menu, shown.location);
        state.PauseTiming();
        mac.menus.shown.clear();
        state.ResumeTiming();
    }
    state.counters["items"] = static_cast<double>(items);
}

BENCHMARK(BM_AppButtonMenu_5000LongTitles)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// A key pressed in that menu, shown scrolling off screen: each press from the end it moves away
// from (Home from the last entry, End from the first, a page down from the top, up from the end).
void BM_AppButtonMenuKey_5000LongTitles(benchmark::State& state, Qt::Key key) {
    bench::offscreenQt();
    LongTitlesRun program;
    auto& [run, mac, menus, bar, button] = program;
    if (!button) {
        state.SkipWithError("no button with 5,000 windows");
        return;
    }
    bar->controller().showContextMenu(*button);
    const auto& shown = mac.menus.shown.back();
    const Qt::Key from = key == Qt::Key_Home || key == Qt::Key_PageUp ? Qt::Key_End : Qt::Key_Home;
    QTimer::singleShot(0, [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open) state.SkipWithError("no menu shown");
        const auto press = [open](Qt::Key pressed) {
            QKeyEvent event(QEvent::KeyPress, pressed, Qt::NoModifier);
            QApplication::sendEvent(open, &event);
        };
        for (auto _ : state) {
            if (!open) break;
            state.PauseTiming();
            press(from);
            state.ResumeTiming();
            press(key);
        }
        menus.cancelTracking();
    });
    menus.popUp(shown.menu, shown.location);
}

BENCHMARK_CAPTURE(BM_AppButtonMenuKey_5000LongTitles, Home, Qt::Key_Home)
    ->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AppButtonMenuKey_5000LongTitles, End, Qt::Key_End)
    ->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AppButtonMenuKey_5000LongTitles, PageDown, Qt::Key_PageDown)
    ->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AppButtonMenuKey_5000LongTitles, PageUp, Qt::Key_PageUp)
    ->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
