// The simulated Mac comes before any Qt header: Qt defines `emit` as a macro.
#include "platform/sim/SimMac.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/TaskbarBarController.h"

#include "bench/OffscreenQt.h"

namespace {

using namespace tamsel;

constexpr int runningButtons = 60;
constexpr int quickLaunchPins = 10;
constexpr double step = 2;

// Takes every report of the bar and does nothing with it.
class QuietDelegate final : public TaskbarBarDelegate {
public:
    // The methods that must answer say there is nothing: no menu appearance, no visible popup, no
    // context menu.
    std::optional<platform::MenuAppearance> menuAppearance() override { return std::nullopt; }
    void activate(TaskbarBarController&, const HitTarget&, uint64_t) override {}
    void openNewWindow(const TaskbarItem&) override {}
    void closePopups() override {}
    bool isAnyPopupVisible() override { return false; }
    void hoverChanged(TaskbarBarController&, const std::optional<HitTarget>&) override {}
    std::optional<platform::Menu> contextMenu(TaskbarBarController&, const std::optional<HitTarget>&) override {
        return std::nullopt;
    }
    void pinDraggedButton(TaskbarBarController&, const std::string&, int) override {}
    void commitButtonDrag(const std::string&, const std::vector<TaskbarItem>&) override {}
    void taskbarDraggedToEdge(TaskbarEdge) override {}
    void dragHoverActivate(const std::string&) override {}
    void openDroppedFiles(const std::vector<std::string>&, const std::string&) override {}
    void pinDroppedApps(const std::vector<std::string>&, int) override {}
};

TaskbarItem button(const std::string& key, TaskbarItem::Kind kind) {
    TaskbarItem item;
    item.kind = kind;
    item.appKey = key;
    item.bundleID = "com.example." + key;
    item.appPath = "/Applications/" + key + ".app";
    item.appName = key;
    item.title = key;
    // A launcher is identified by its bundle identifier, which must therefore be set before this
    // line, and an application by its key. The lookups of "app:app0" and "app:app59" in the
    // benchmark depend on what appItemID makes of the key.
    item.id = kind == TaskbarItem::Kind::launcher ? TaskbarItem::launcherItemID(*item.bundleID) : TaskbarItem::appItemID(key);
    item.isPinned = kind == TaskbarItem::Kind::launcher;
    item.isRunning = kind != TaskbarItem::Kind::launcher;
    return item;
}

// One event of a running button dragged along the main bar, to and fro over its whole
// length: the live reorder, the quick-launch index and the bar's new layout; nothing is painted.
void BM_PointerDragged(benchmark::State& state) {
    bench::offscreenQt();

    sim::SimMac mac;
    sim::SimDisplay wide;
    wide.frame = {0, 0, 5120, 1440};
    mac.desktop.reset({wide});
    DiagnosticsCenter diagnostics(mac.platform());
    SettingsStore store(mac.platform(), diagnostics);
    // This is a copy: the changes reach the store through setSettings, before the bar is made from
    // it.
    auto settings = store.settings();
    settings.separateQuickLaunch = true;
    settings.showLabels = false;
    store.setSettings(settings);

    const auto display = DisplayInfo::make(0, mac.screens.screens().front(), 1440, mac.windowServer);
    TaskbarBarController bar(mac.platform(), *display, true, store);
    // The local pointer keeps the delegate alive through the whole drag, whatever kind of pointer
    // the bar holds.
    auto delegate = std::make_shared<QuietDelegate>();
    bar.delegate = delegate;
    std::vector<TaskbarItem> items;
    for (int i = 0; i < quickLaunchPins; ++i) items.push_back(button("pin" + std::to_string(i), TaskbarItem::Kind::launcher));
    for (int i = 0; i < runningButtons; ++i) items.push_back(button("app" + std::to_string(i), TaskbarItem::Kind::app));
    bar.model.items.set(items);
    // The items are set and the frame applied before the lookups below, which need the frames of
    // these very buttons.
    bar.applyFrame(false);

    const Rect first = bar.model.frames.at(HitTarget::item("app:app0"));
    const Point press{first.midX(), first.midY()};
    const double low = bar.model.frames.at(HitTarget::plain(HitTarget::Kind::start)).minX();
    // The last running button, runningButtons - 1, is named outright, so this key must follow a
    // change of that constant. Both limits are read once, before the drag, and stay put while the
    // buttons are reordered.
    const double high = bar.model.frames.at(HitTarget::item("app:app59")).maxX();
    // Pressed once outside the loop: all iterations belong to a single drag, which pointerUp ends
    // after the timing.
    bar.pointerDown(press);

    double x = press.x;
    double direction = step;
    for (auto _ : state) {
        x += direction;
        // The pointer may pass a limit by less than one step, and that event is still sent. With
        // high at 100, x goes from 99 to 101, the direction turns, and the next event is at 99
        // again, inside the limits, so it does not turn twice.
        if (x > high || x < low) direction = -direction;
        bar.pointerDragged({x, press.y});
    }
    bar.pointerUp({x, press.y}, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerDragged)->Unit(benchmark::kMicrosecond);

}  // namespace
