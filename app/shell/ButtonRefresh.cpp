#include "app/shell/ButtonRefresh.h"

#include <cmath>
#include <utility>

#include "core/Localization.h"
#include "core/ScreenGeometry.h"
#include "core/TaskbarFit.h"
#include "core/TaskbarInput.h"
#include "core/TaskbarLayout.h"
#include "core/TaskbarMetrics.h"
#include "core/TaskbarRoom.h"

namespace tamsel {

ButtonRefresh::ButtonRefresh(const platform::Platform& platform, Services services, BarSet& bars,
                             QuickLookPoll& quickLook, PopupSet& popups)
    : platform_(platform),
      services_(services),
      bars_(bars),
      quickLook_(quickLook),
      popups_(popups),
      rebuildDebounce_(*platform.mainLoop, rebuildDelay) {}

void ButtonRefresh::scheduleRebuild() {
    // The debouncer is cancelled when this object goes.
    rebuildDebounce_.schedule([this] { refreshButtons(); });
}

void ButtonRefresh::cancel() {
    if (rebuildDebounce_.work) rebuildDebounce_.work->cancel();
}

void ButtonRefresh::refreshBar(TaskbarBarSeam& bar, const TaskbarSettings& s, const std::vector<WindowRecord>& records,
                               bool windowsAvailable, bool perDisplay) {
    // A dragged bar keeps its buttons until the drag's end refreshes again.
    if (bar.draggingID()) return;
    TaskbarInput input;
    input.pinned = services_.store.pinned();
    input.running = services_.apps.apps();
    input.windows = records;
    input.windowsAvailable = windowsAvailable;
    if (perDisplay) input.displayID = bar.display().area.id;
    input.isMainBar = bar.isMainBar();
    input.excludedBundleIDs = {s.excludedBundleIDs.begin(), s.excludedBundleIDs.end()};
    input.separateQuickLaunch = s.separateQuickLaunch;
    input.hideWindowlessApps = s.hideWindowlessApps;

    const TaskbarMetrics metrics(s.theme, s.size);
    const bool vertical = isVertical(s.edge);
    const bool labels = !vertical && s.showLabels;
    const Rect frame = bar.barFrame();
    const double length = vertical ? frame.height() : frame.width();
    const double room =
        length - TaskbarRoom::fixedLength(s, metrics, length, bar.measuredStartWidth(), bar.measuredTrayWidth());

    std::vector<TaskbarItem> items = TaskbarLayout::items(input, s.grouping, order_, metrics.capacity(labels, room));
    if (const auto& panel = quickLook_.panel()) {
        if (panel->isFront)
            for (TaskbarItem& item : items) item.isActive = false;
        items.push_back(panel->taskbarItem(tr("Preview"), *platform_.workspace));
    }
    const double reserve = vertical ? metrics.barHeight - 4 : std::round(metrics.buttonWidth * 0.8);
    bar.publish(TaskbarFit::fit(std::move(items), labels, room, 2, reserve, metrics));
}

void ButtonRefresh::refreshButtons() {
    const TaskbarSettings settings = services_.store.settings();
    WindowRegistrySeam& windows = services_.windows;
    const bool windowsAvailable = services_.permission.isTrusted() && windows.isRunning();
    std::vector<WindowRecord> records;
    if (windowsAvailable) {
        const std::vector<DisplayArea> areas = services_.displays.areas();
        records = windows.records(settings.currentSpaceOnly);
        for (WindowRecord& record : records) {
            if (!record.frame) continue;
            const auto area = ScreenGeometry::display(*record.frame, areas);
            record.displayID = area ? std::optional<std::string>(area->id) : std::nullopt;
        }
    }
    const auto& bars = bars_.byDisplay();
    const bool perDisplay = settings.multiDisplayWindows == MultiDisplayWindows::thatDisplay && bars.size() > 1;
    for (const auto& [id, bar] : bars) refreshBar(*bar, settings, records, windowsAvailable, perDisplay);

    // The user order forgets buttons that no longer exist, once the registry has read everyone.
    if (windowsAvailable && windows.hasLoaded()) {
        // The keys come straight from the registry's windows: no second copy of the records.
        auto keys = TaskbarLayout::orderKeys(services_.apps.apps(), {});
        windows.forEachWindow(
            [&keys](const LiveWindow& window) { keys.insert(TaskbarItem::windowItemID(window.record.id)); });
        order_.prune(keys);
    }

    WindowListControllerSeam& windowList = popups_.windowList();
    if (auto shown = windowList.visibleItemID()) {
        std::optional<TaskbarItem> rebuilt;
        for (const auto& [id, bar] : bars)
            if ((rebuilt = bar->item(*shown))) break;
        windowList.refresh(rebuilt);
    }
}

}  // namespace tamsel
