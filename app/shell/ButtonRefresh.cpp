#include "app/shell/ButtonRefresh.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/Localization.h"
#include "core/ScreenGeometry.h"
#include "core/TaskbarFit.h"
#include "core/TaskbarInput.h"
#include "core/TaskbarLayout.h"
#include "core/TaskbarMetrics.h"
#include "core/TaskbarRoom.h"

namespace tamsel {

namespace {

// The area two rectangles share, as `ScreenGeometry::intersectionArea` gives it, worked out
// here in line: it runs for every window on every refresh.
double overlapArea(const Rect& a, const Rect& b) {
    const auto low = [](double origin, double length) { return std::min(origin, origin + length); };
    const auto high = [](double origin, double length) { return std::max(origin, origin + length); };
    const double x0 = std::max(low(a.origin.x, a.size.width), low(b.origin.x, b.size.width));
    const double x1 = std::min(high(a.origin.x, a.size.width), high(b.origin.x, b.size.width));
    const double y0 = std::max(low(a.origin.y, a.size.height), low(b.origin.y, b.size.height));
    const double y1 = std::min(high(a.origin.y, a.size.height), high(b.origin.y, b.size.height));
    if (!(x1 > x0) || !(y1 > y0)) return 0;
    return (x1 - x0) * (y1 - y0);
}

// The display a frame lies on, as `ScreenGeometry::display` picks it, viewed in `areas`: most
// windows overlap one, and copying the area would cost more than finding it in place.
std::optional<std::string_view> displayOf(const Rect& frame, const std::vector<DisplayArea>& areas) {
    const DisplayArea* best = nullptr;
    double bestArea = 0;
    for (const DisplayArea& area : areas)
        if (const double overlap = overlapArea(frame, area.frame); overlap > bestArea) {
            best = &area;
            bestArea = overlap;
        }
    if (best) return best->id;
    if (const auto area = ScreenGeometry::display(frame, areas)) {
        for (const DisplayArea& known : areas)
            if (known.id == area->id) return known.id;
    }
    return std::nullopt;
}

}  // namespace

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

void ButtonRefresh::refreshBar(TaskbarBarSeam& bar, const TaskbarSettings& s, TaskbarInput& input, bool perDisplay,
                               TaskbarLayout::Kept& kept) {
    // A dragged bar keeps its buttons until the drag's end refreshes again.
    if (bar.draggingID()) return;
    input.options.displayID = perDisplay ? std::optional<std::string>(bar.display().area.id) : std::nullopt;
    input.options.isMainBar = bar.isMainBar();

    const TaskbarMetrics metrics(s.theme, s.size);
    const bool vertical = isVertical(s.edge);
    const bool labels = !vertical && s.showLabels;
    const Rect frame = bar.barFrame();
    const double length = vertical ? frame.height() : frame.width();
    const double room =
        length - TaskbarRoom::fixedLength(s, metrics, length, bar.measuredStartWidth(), bar.measuredTrayWidth());

    // The build writes over the buttons a bar let go of at the last publish: most of their text
    // fits where it was, so a refresh allocates little.
    std::vector<TaskbarItem> items = std::move(spare_.overflow);
    if (items.size() < spare_.shown.size()) items.swap(spare_.shown);
    for (TaskbarItem& item : spare_.shown) items.push_back(std::move(item));
    spare_.shown.clear();
    TaskbarLayout::items(input, s.grouping, order_, metrics.capacity(labels, room),
                         TaskbarLayout::Predecessors{&bar.items(), &bar.overflow()}, items, kept);
    if (const auto& panel = quickLook_.panel()) {
        if (panel->isFront)
            for (TaskbarItem& item : items) item.isActive = false;
        items.push_back(panel->taskbarItem(tr("Preview"), *platform_.workspace));
    }
    const double reserve = vertical ? metrics.barHeight - 4 : std::round(metrics.buttonWidth * 0.8);
    TaskbarFit fit = TaskbarFit::fit(std::move(items), labels, room, 2, reserve, metrics);
    bar.exchange(fit);
    // Kept for their text only: the windows they held would stay alive until the next refresh.
    for (auto* list : {&fit.shown, &fit.overflow})
        for (TaskbarItem& item : *list) item.windows.clear();
    spare_ = std::move(fit);
}

void ButtonRefresh::refreshButtons() {
    const TaskbarSettings settings = services_.store.settings();
    WindowRegistrySeam& windows = services_.windows;
    TaskbarInput& input = input_;
    input.options.windowsAvailable = services_.permission.isTrusted() && windows.isRunning();
    size_t count = 0;
    if (input.options.windowsAvailable) {
        std::vector<DisplayArea> areas = services_.displays.areas();
        // A window's display follows from its frame and the displays alone, and the registry
        // drops it when the frame changes: while the displays are what they were, only a window
        // without one is placed.
        const bool sameAreas = areas == placedOn_;
        for (const auto& [pid, list] : windows.windowsByPID()) {
            for (size_t index = 0; index < list.size(); ++index) {
                const LiveWindow& window = list[index];
                if (window.record.frame && (!sameAreas || !window.record.displayID))
                    windows.setDisplayID(pid, index, displayOf(*window.record.frame, areas));
                if (settings.currentSpaceOnly && !window.onCurrentSpace) continue;
                // A slot that holds this revision of the record already is not copied again;
                // a copy writes over the slot's strings in place.
                if (count == input.windows.size()) {
                    input.windows.push_back(window.record);
                    input.windowRevisions.push_back(window.revision);
                } else if (window.revision == 0 || input.windowRevisions[count] != window.revision) {
                    input.windows[count] = window.record;
                    input.windowRevisions[count] = window.revision;
                }
                ++count;
            }
        }
        placedOn_ = std::move(areas);
    }
    input.windows.erase(input.windows.begin() + static_cast<std::ptrdiff_t>(count), input.windows.end());
    input.windowRevisions.resize(count);
    input.pinned = services_.store.pinned();
    // The running applications are copied only when they changed since the last copy.
    if (heldApps_ != services_.apps.appsRevision()) {
        input.running = services_.apps.apps();
        heldApps_ = services_.apps.appsRevision();
    }
    input.options.excludedBundleIDs = {settings.excludedBundleIDs.begin(), settings.excludedBundleIDs.end()};
    input.options.separateQuickLaunch = settings.separateQuickLaunch;
    input.options.hideWindowlessApps = settings.hideWindowlessApps;

    const auto& bars = bars_.byDisplay();
    const bool perDisplay = settings.multiDisplayWindows == MultiDisplayWindows::thatDisplay && bars.size() > 1;
    for (const auto& [id, bar] : bars) refreshBar(*bar, settings, input, perDisplay, kept_[id]);
    // What a bar kept goes with it.
    std::erase_if(kept_, [&](const auto& entry) { return !bars.contains(entry.first); });

    // The user order forgets buttons that no longer exist, once the registry has read everyone.
    if (input.options.windowsAvailable && windows.hasLoaded()) pruneOrder();

    WindowListControllerSeam& windowList = popups_.windowList();
    if (auto shown = windowList.visibleItemID()) {
        std::optional<TaskbarItem> rebuilt;
        for (const auto& [id, bar] : bars)
            if ((rebuilt = bar->item(*shown))) break;
        windowList.refresh(rebuilt);
    }
}

void ButtonRefresh::pruneOrder() {
    // The keys in use, viewed where the registries keep them where they can be.
    const std::vector<RunningApp>& apps = services_.apps.apps();
    std::string pidKey;
    const auto appKey = [&pidKey](const RunningApp& app) -> std::string_view {
        if (app.bundleID) return *app.bundleID;
        pidKey = app.appKey();
        return pidKey;
    };
    std::vector<std::string_view> windowIDs;
    bool windowsRead = false;
    const auto readWindows = [&] {
        // Every window the refresh read, which is all of them unless it kept to the current space.
        windowIDs.reserve(input_.windows.size());
        services_.windows.forEachWindow(
            [&windowIDs](const LiveWindow& window) { windowIDs.emplace_back(window.record.id); });
        windowsRead = true;
    };

    // While the same keys are in use and the tracker took no new rank, a prune would forget
    // nothing. The applications keep their order, so their keys are compared in it. The window
    // ids are the same while the registry's ids revision is (a raise reorders the windows
    // without changing which there are); without one they are the kept ones when each is kept
    // and they meet every kept one; keys may repeat.
    const std::optional<uint64_t> revision = services_.windows.windowIDsRevision();
    const bool sameWindowIDs = revision && revision == prunedRevision_;
    const auto sameWindows = [&] {
        if (sameWindowIDs) return true;
        readWindows();
        const uint64_t check = ++pruneCheck_;
        size_t met = 0;
        for (const std::string_view id : windowIDs) {
            const auto found = prunedWindows_.find(id);
            if (found == prunedWindows_.end()) return false;
            if (found->second != check) {
                found->second = check;
                ++met;
            }
        }
        return met == prunedWindows_.size();
    };
    if (prunedAt_ == order_.changes() && apps.size() == prunedApps_.size() &&
        std::equal(apps.begin(), apps.end(), prunedApps_.begin(),
                   [&](const RunningApp& app, const std::string& kept) { return appKey(app) == kept; }) &&
        sameWindows())
        return;

    prunedApps_.clear();
    for (const RunningApp& app : apps) prunedApps_.emplace_back(appKey(app));
    if (!sameWindowIDs) {
        if (!windowsRead) readWindows();
        prunedWindows_.clear();
        for (const std::string_view id : windowIDs) prunedWindows_.emplace(id, 0);
    }
    const std::unordered_set<std::string_view> appKeys(prunedApps_.begin(), prunedApps_.end());
    order_.keepOnly([&](std::string_view key) {
        if (key.starts_with("app:")) return appKeys.contains(key.substr(4));
        return key.starts_with("win:") && prunedWindows_.contains(key.substr(4));
    });
    prunedAt_ = order_.changes();
    prunedRevision_ = revision;
}

}  // namespace tamsel
