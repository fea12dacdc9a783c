// Include the simulated Mac and the shell before Qt: Qt's `emit` macro would clash with them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/HoverPreviews.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/windows/WindowListController.h"
#include "app/windows/views/WindowListRoot.h"
#include "platform/sim/SimMac.h"
#include "tests/support/InertBar.h"

#include <QApplication>

#include "app/taskbar/QtMeasure.h"

namespace {

using namespace tamsel;

constexpr int windowCount = 50;
constexpr int titleLength = 80;
constexpr int buttonCount = 60;

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_window_list";
    static char* argv[] = {name, nullptr};
    // Fonts need an application, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// An application button with `windowCount` windows of 80-character titles.
WindowListModel busyModel(WindowListModel::Mode mode, int windowCount = windowCount) {
    WindowListModel model;
    TaskbarItem item;
    item.id = "app:com.example.Editor";
    item.appName = "Editor";
    item.title = "Editor";
    item.isActive = true;
    for (int i = 0; i < windowCount; ++i) {
        WindowRecord w;
        w.id = "700:" + std::to_string(i);
        std::string title = "Chapter " + std::to_string(i) + " — ";
        while (title.size() < titleLength) title += "draft notes ";
        w.title = title.substr(0, titleLength);
        w.isFocused = i == 3;
        w.minimized = i % 7 == 0;
        item.windows.push_back(w);
    }
    model.item = item;
    model.mode = mode;
    model.hint = WindowListModel::ThumbnailHint::needsPermission;
    return model;
}

// The popup's description as the view builds it before each placement, with the fonts it
// measures with.
void BM_WindowListLayout(benchmark::State& state) {
    application();
    const WindowListModel model = busyModel(static_cast<WindowListModel::Mode>(state.range(0)));
    const ThemeStyle style(TaskbarTheme::windows11, platform::ColorScheme::light);
    const QtMeasure measure;
    const platform::Image icon{platform::Image::Kind::fileIcon, "/Applications/Editor.app"};
    for (auto _ : state) {
        auto layout = WindowListRoot::layout(model, style, false, icon, std::string("700:3"), measure);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_WindowListLayout)
    ->Arg(static_cast<int>(WindowListModel::Mode::list))
    ->Arg(static_cast<int>(WindowListModel::Mode::thumbnails))
    ->Unit(benchmark::kMicrosecond);

// Thousands of windows of one application in a list that has the room of a 1440-point screen:
// the rows that do not fit scroll, and only those that show are laid out, so the time and the
// drawing stay those of one screenful whatever the count. The counters give what was built.
void BM_WindowListLayoutOfThousands(benchmark::State& state) {
    application();
    const WindowListModel model = busyModel(WindowListModel::Mode::list, static_cast<int>(state.range(0)));
    const ThemeStyle style(TaskbarTheme::windows11, platform::ColorScheme::light);
    const QtMeasure measure;
    const platform::Image icon{platform::Image::Kind::fileIcon, "/Applications/Editor.app"};
    size_t rows = 0, items = 0;
    double scroll = 0;
    for (auto _ : state) {
        // Scrolling down a row at a time, as a wheel does.
        auto layout = WindowListRoot::layout(model, style, false, icon, std::nullopt, measure, {2552, 1359}, scroll);
        scroll = layout.scroll < layout.scrollLimit ? scroll + layout.rowStep : 0;
        rows = layout.rows.size();
        items = layout.content.items.size();
        for (const PlacedRow& row : layout.rows) items += row.drawing.items.size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_WindowListLayoutOfThousands)->Arg(50)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A bar of 60 buttons that each report their frame.
struct BenchBar final : test::InertBar {
    BenchBar() {
        info.screen.frame = {0, 0, 2560, 1440};
        info.screen.visibleFrame = {0, 0, 2560, 1415};
        for (int i = 0; i < buttonCount; ++i) {
            TaskbarItem item;
            item.id = "app:com.example.App" + std::to_string(i);
            item.bundleID = "com.example.App" + std::to_string(i);
            item.appName = "App " + std::to_string(i);
            item.appPath = "/Applications/App " + std::to_string(i) + ".app";
            item.processID = 1000 + i;
            for (int w = 0; w < 3; ++w) {
                WindowRecord record;
                record.id = std::to_string(1000 + i) + ":" + std::to_string(w);
                record.title = "Window " + std::to_string(w);
                record.frame = Rect{100, 100, 800, 600};
                item.windows.push_back(record);
            }
            shown.push_back(item);
        }
    }
    std::optional<Rect> screenFrame(const HitTarget& target) const override {
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].id == target.id) return Rect{200 + 44.0 * static_cast<double>(i), 4, 44, 40};
        return std::nullopt;
    }
};

// A panel that takes what it is given.
struct StillSurface final : WindowListSurface {
    bool visible = false;
    Rect shown;
    bool isVisible() const override { return visible; }
    void orderFrontRegardless() override { visible = true; }
    void orderOut() override { visible = false; }
    Rect frame() const override { return shown; }
    void setFrame(const Rect& frame) override { shown = frame; }
    Size fittingSize(Size) override { return {240, 200}; }
};

// The built services, with the real window list over a panel that draws nothing.
struct BenchFactory final : ServiceFactory {
    using ServiceFactory::ServiceFactory;
    std::unique_ptr<WindowListControllerSeam> makeWindowList(SettingsStore& store) override {
        return std::make_unique<WindowListController>(
            platform, store, [](WindowListModel&) { return std::make_unique<StillSurface>(); });
    }
};

// The pointer moving from button to button: each hover is a few look-ups, the popup's pending
// show replaced, the jump list's query and the thumbnails' warm-up started.
void BM_HoverChanged(benchmark::State& state) {
    sim::SimMac mac;
    mac.screenCapture.setAllowed(true);
    DiagnosticsCenter diagnostics(mac.platform());
    BenchFactory factory(mac.platform(), diagnostics);
    ShellServices services(mac.platform(), diagnostics, factory);
    PopupSet popups(factory, services.store(), services.memoryTrim(),
                    [&services]() -> SearchModelSeam& { return services.searchModel(); });
    HoverPreviews hover(mac.platform(), diagnostics, services, popups, [] { return false; });
    BenchBar bar;
    std::vector<TaskbarBarSeam*> bars{&bar};
    popups.windowList().liveBars = [&bars] { return bars; };
    hover.wire(popups.windowList());
    std::vector<HitTarget> targets;
    for (const TaskbarItem& item : bar.items()) targets.push_back(HitTarget::item(item.id));
    size_t i = 0;
    for (auto _ : state) {
        hover.hoverChanged(bar, targets[i++ % targets.size()]);
        if (i % 4096 == 0) {
            // What the run loop and the capture queue have gathered meanwhile.
            state.PauseTiming();
            mac.loop.advance(1);
            mac.queues.runAll();
            popups.windowList().hide();
            mac.loop.runUntilIdle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HoverChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
