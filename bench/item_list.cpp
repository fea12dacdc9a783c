#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/TaskbarLayout.h"

namespace {

using namespace tamsel;

// A busy desktop on two displays: 50 applications (every tenth runs a second process, three
// have no bundle identifier), 500 windows spread unevenly over them, 30 pins of which 20 are
// running applications and 10 are not.
TaskbarInput desktop() {
    TaskbarInput in;
    std::vector<int32_t> pids;
    for (int a = 0; a < 50; ++a) {
        RunningApp app;
        app.processID = 1000 + a * 10;
        if (a % 17 != 5) app.bundleID = "com.example.app" + std::to_string(a);
        app.name = "Application " + std::to_string(a);
        app.bundlePath = "/Applications/" + app.name + ".app";
        app.isActive = a == 7;
        in.running.push_back(app);
        pids.push_back(app.processID);
        if (a % 10 == 3) {
            app.processID += 1;
            app.isActive = false;
            in.running.push_back(app);
            pids.push_back(app.processID);
        }
    }
    for (int w = 0; w < 500; ++w) {
        WindowRecord window;
        window.id = std::to_string(pids[static_cast<size_t>(w * w % 37) % pids.size()]) + "-" + std::to_string(w);
        window.processID = pids[static_cast<size_t>(w * w % 37) % pids.size()];
        window.title = "Document " + std::to_string(w);
        window.frame = Rect(w % 40 * 10, w % 30 * 10, 800, 600);
        window.minimized = w % 9 == 0;
        window.isFocused = w % 25 == 0;
        window.displayID = w % 3 == 0 ? "display-2" : "display-1";
        window.isActionable = true;
        in.windows.push_back(window);
    }
    for (int p = 0; p < 30; ++p) {
        const int a = p < 20 ? p * 2 : 100 + p;
        in.pinned.push_back({"com.example.app" + std::to_string(a), "/Applications/App" + std::to_string(a) + ".app",
                             "App " + std::to_string(a)});
    }
    in.options.windowsAvailable = true;
    in.options.displayID = "display-1";
    in.options.isMainBar = true;
    in.options.excludedBundleIDs = {"com.example.app49"};
    return in;
}

// A rebuild with the tracker already holding every key, as on every refresh after the first.
void BM_items(benchmark::State& state) {
    const TaskbarInput in = desktop();
    const auto grouping = static_cast<GroupingMode>(state.range(0));
    // For groupWhenFull a bar of 20 buttons: the per-window list is built, is too long, and
    // the grouped list is built as well.
    const std::optional<int64_t> capacity = 20;
    OrderTracker order;
    TaskbarLayout::items(in, grouping, order, capacity);
    size_t count = 0;
    for (auto _ : state) {
        auto items = TaskbarLayout::items(in, grouping, order, capacity);
        count = items.size();
        benchmark::DoNotOptimize(items);
    }
    state.SetLabel(std::string(toString(grouping)) + ", " + std::to_string(count) + " items");
}
BENCHMARK(BM_items)
    ->Arg(static_cast<int>(GroupingMode::groupByApp))
    ->Arg(static_cast<int>(GroupingMode::neverGroup))
    ->Arg(static_cast<int>(GroupingMode::groupWhenFull))
    ->Unit(benchmark::kMicrosecond);

// A bar's refresh after one window took the focus: the buttons are built with the bar's last
// ones as predecessors, and all but those of the two applications whose focus changed share
// their predecessors' windows.
void BM_itemsAfterFocusChange(benchmark::State& state) {
    TaskbarInput in = desktop();
    OrderTracker order;
    std::vector<TaskbarItem> shown = TaskbarLayout::items(in, GroupingMode::groupByApp, order, std::nullopt);
    size_t focused = 0;
    for (auto _ : state) {
        in.windows[focused].isFocused = false;
        focused = (focused + 1) % in.windows.size();
        in.windows[focused].isFocused = true;
        shown = TaskbarLayout::items(in, GroupingMode::groupByApp, order, std::nullopt, TaskbarLayout::Predecessors{&shown});
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_itemsAfterFocusChange)->Unit(benchmark::kMicrosecond);

// A bar's refresh after one window changed its title, the build reusing what the bar's last
// build kept, as the bars' refreshes do: the grouping and the order stand, only the buttons
// are made again.
void BM_itemsKeptAfterTitleChange(benchmark::State& state) {
    TaskbarInput in = desktop();
    OrderTracker order;
    TaskbarLayout::Kept kept;
    std::vector<TaskbarItem> shown;
    std::vector<TaskbarItem> spare;
    TaskbarLayout::items(in, GroupingMode::groupByApp, order, std::nullopt, {}, shown, kept);
    size_t renamed = 0;
    uint64_t revision = 0;
    in.windowRevisions.assign(in.windows.size(), 0);
    for (uint64_t& r : in.windowRevisions) r = ++revision;
    for (auto _ : state) {
        renamed = (renamed + 1) % in.windows.size();
        in.windows[renamed].title = "Renamed " + std::to_string(revision);
        in.windowRevisions[renamed] = ++revision;
        TaskbarLayout::items(in, GroupingMode::groupByApp, order, std::nullopt, TaskbarLayout::Predecessors{&shown},
                             spare, kept);
        std::swap(shown, spare);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_itemsKeptAfterTitleChange)->Unit(benchmark::kMicrosecond);

// The first build, which ranks every application and window into an empty tracker.
void BM_itemsFirstBuild(benchmark::State& state) {
    const TaskbarInput in = desktop();
    for (auto _ : state) {
        OrderTracker order;
        benchmark::DoNotOptimize(TaskbarLayout::items(in, GroupingMode::groupByApp, order, std::nullopt));
    }
}
BENCHMARK(BM_itemsFirstBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
