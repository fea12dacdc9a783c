#include "core/TaskbarLayout.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tamsel::TaskbarLayout {

namespace {

// The order key of a window or an application written into one reused string, so that a
// lookup makes no string of its own.
class OrderKey {
public:
    std::string_view window(std::string_view id) { return make("win:", id); }
    std::string_view app(std::string_view appKey) { return make("app:", appKey); }

private:
    std::string_view make(std::string_view prefix, std::string_view rest) {
        key_.assign(prefix);
        key_.append(rest);
        return key_;
    }
    std::string key_;
};

// Sorts `values` by ascending rank of their order keys; equal ranks keep their order. Each
// key is looked up once.
template <class T, class KeyOf>
void sortByRank(std::vector<T>& values, OrderTracker& order, KeyOf keyOf) {
    std::vector<std::pair<double, size_t>> keyed;
    keyed.reserve(values.size());
    OrderKey key;
    for (size_t i = 0; i < values.size(); ++i) keyed.emplace_back(order.rank(keyOf(key, values[i])), i);
    std::sort(keyed.begin(), keyed.end());  // the index breaks ties in collection order
    std::vector<T> sorted;
    sorted.reserve(values.size());
    for (const auto& [rank, i] : keyed) sorted.push_back(std::move(values[i]));
    values = std::move(sorted);
}

const RunningApp& primaryProcess(const AppGroup& group) {
    const auto active = std::find_if(group.processes.begin(), group.processes.end(),
                                     [](const RunningApp& app) { return app.isActive; });
    return active != group.processes.end() ? *active : group.processes.front();
}

void append(std::vector<TaskbarItem>& list, std::vector<TaskbarItem> items) {
    list.insert(list.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

// The applications of a bar, ranked and with their windows in user order, and its pins.
struct Prepared {
    std::vector<AppGroup> all;
    std::vector<PinnedApp> pins;
};

Prepared prepare(const TaskbarInput& input, OrderTracker& order) {
    Prepared p{groups(input), keptPins(input)};
    rankAll(p.all, input.windows, order);
    for (AppGroup& group : p.all) sortWindows(group, order);
    return p;
}

// Walks the places of the bar in order: `group(group, pinned)` for an application that gets
// its buttons there, `placeholder(pin, group)` for a pin that stands for its application,
// `quickLaunch(pin)` for a separate quick-launch button.
template <class Group, class Placeholder, class QuickLaunch>
void walk(const TaskbarInput& input, const Prepared& p, OrderTracker& order, Group group, Placeholder placeholder,
          QuickLaunch quickLaunch) {
    // Bundle identifiers whose applications already stand at their pin's place.
    std::unordered_set<std::string_view> placedByPin;
    if (!input.separateQuickLaunch) {
        // Only a real bundle identifier matches a pin, never a "pid:" key.
        std::unordered_map<std::string_view, const AppGroup*> byBundleID;
        for (const AppGroup& g : p.all)
            if (g.bundleID) byBundleID.emplace(*g.bundleID, &g);
        for (const PinnedApp& pin : p.pins) {
            placedByPin.insert(pin.bundleID);
            const auto found = byBundleID.find(pin.bundleID);
            const AppGroup* g = found != byBundleID.end() ? found->second : nullptr;
            if (g && keepsGroup(*g, input))
                group(*g, true);
            else
                placeholder(pin, g);
        }
    } else if (input.isMainBar) {
        for (const PinnedApp& pin : p.pins) quickLaunch(pin);
    }

    std::vector<const AppGroup*> rest;
    for (const AppGroup& g : p.all) {
        if (g.bundleID && placedByPin.contains(*g.bundleID)) continue;
        if (keepsGroup(g, input)) rest.push_back(&g);
    }
    sortGroups(rest, order);
    for (const AppGroup* g : rest) group(*g, false);
}

std::vector<TaskbarItem> assemble(const TaskbarInput& input, const Prepared& p, bool grouped, OrderTracker& order) {
    std::vector<TaskbarItem> list;
    size_t most = p.pins.size();
    for (const AppGroup& group : p.all) most += std::max<size_t>(group.windows.size(), 1);
    list.reserve(most);
    walk(
        input, p, order, [&](const AppGroup& group, bool pinned) { append(list, makeItems(group, pinned, grouped)); },
        [&](const PinnedApp& pin, const AppGroup* group) { list.push_back(pinPlaceholder(pin, group)); },
        [&](const PinnedApp& pin) { list.push_back(quickLaunchItem(pin)); });
    return list;
}

// How many buttons one per window would make, without making them.
size_t perWindowCount(const TaskbarInput& input, const Prepared& p, OrderTracker& order) {
    size_t count = 0;
    walk(
        input, p, order, [&](const AppGroup& group, bool) { count += std::max<size_t>(group.windows.size(), 1); },
        [&](const PinnedApp&, const AppGroup*) { ++count; }, [&](const PinnedApp&) { ++count; });
    return count;
}

}  // namespace

const std::unordered_set<std::string>& windowlessHiddenBundleIDs() {
    static const std::unordered_set<std::string> ids = {"com.apple.finder"};
    return ids;
}

std::vector<TaskbarItem> items(const TaskbarInput& input, GroupingMode grouping, OrderTracker& order,
                               std::optional<int64_t> capacity) {
    switch (grouping) {
        case GroupingMode::groupByApp: return build(input, true, order);
        case GroupingMode::neverGroup: return build(input, false, order);
        case GroupingMode::groupWhenFull: break;
    }
    // One preparation serves both: per window unless that makes more buttons than fit.
    const Prepared prepared = prepare(input, order);
    const bool grouped = capacity && static_cast<int64_t>(perWindowCount(input, prepared, order)) > *capacity;
    return assemble(input, prepared, grouped, order);
}

std::vector<TaskbarItem> build(const TaskbarInput& input, bool grouped, OrderTracker& order) {
    return assemble(input, prepare(input, order), grouped, order);
}

std::unordered_set<std::string> orderKeys(const std::vector<RunningApp>& running,
                                          const std::vector<WindowRecord>& windows) {
    std::unordered_set<std::string> keys;
    keys.reserve(running.size() + windows.size());
    for (const RunningApp& app : running) keys.insert(TaskbarItem::appItemID(app.appKey()));
    for (const WindowRecord& window : windows) keys.insert(TaskbarItem::windowItemID(window.id));
    return keys;
}

bool passesDisplayFilter(const WindowRecord& window, const TaskbarInput& input) {
    if (!input.displayID) return true;
    if (!window.displayID) return input.isMainBar;
    return *window.displayID == *input.displayID;
}

std::vector<AppGroup> groups(const TaskbarInput& input) {
    std::unordered_map<int32_t, std::vector<const WindowRecord*>> windowsByProcess;
    if (input.windowsAvailable)
        for (const WindowRecord& window : input.windows) windowsByProcess[window.processID].push_back(&window);

    std::vector<AppGroup> result;
    std::unordered_map<std::string, size_t> byKey;
    for (const RunningApp& app : input.running) {
        if (app.bundleID && input.excludedBundleIDs.contains(*app.bundleID)) continue;
        std::string key = app.appKey();
        const auto [slot, isNew] = byKey.try_emplace(key, result.size());
        if (isNew) result.push_back({std::move(key), app.bundleID, {}, {}, false});
        AppGroup& group = result[slot->second];
        group.processes.push_back(app);
        if (const auto found = windowsByProcess.find(app.processID); found != windowsByProcess.end()) {
            group.hasAnyWindow = true;
            for (const WindowRecord* window : found->second)
                if (passesDisplayFilter(*window, input)) group.windows.push_back(window);
        }
    }
    return result;
}

void rankAll(const std::vector<AppGroup>& groups, const std::vector<WindowRecord>& windows, OrderTracker& order) {
    OrderKey key;
    for (const AppGroup& group : groups) order.rank(key.app(group.appKey));
    for (const WindowRecord& window : windows) order.rank(key.window(window.id));
}

void sortWindows(AppGroup& group, OrderTracker& order) {
    sortByRank(group.windows, order, [](OrderKey& key, const WindowRecord* w) { return key.window(w->id); });
}

void sortGroups(std::vector<const AppGroup*>& groups, OrderTracker& order) {
    sortByRank(groups, order, [](OrderKey& key, const AppGroup* g) { return key.app(g->appKey); });
}

std::vector<PinnedApp> keptPins(const TaskbarInput& input) {
    std::vector<PinnedApp> kept;
    std::unordered_set<std::string_view> seen;
    for (const PinnedApp& pin : input.pinned) {
        if (input.excludedBundleIDs.contains(pin.bundleID)) continue;
        // A stored list may repeat a pin; a second button with the same id would break the
        // bar's identity of buttons.
        if (!seen.insert(pin.bundleID).second) continue;
        kept.push_back(pin);
    }
    return kept;
}

bool keepsGroup(const AppGroup& group, const TaskbarInput& input) {
    if (!group.windows.empty()) return true;
    if (input.windowsAvailable && !group.hasAnyWindow) {
        if (input.hideWindowlessApps) return false;
        if (group.bundleID && windowlessHiddenBundleIDs().contains(*group.bundleID)) return false;
    }
    if (!input.isMainBar) return false;
    return !(input.windowsAvailable && group.hasAnyWindow);
}

TaskbarItem pinPlaceholder(const PinnedApp& pin, const AppGroup* group) {
    TaskbarItem item;
    item.id = TaskbarItem::appItemID(pin.bundleID);
    item.kind = TaskbarItem::Kind::app;
    item.appKey = pin.bundleID;
    item.bundleID = pin.bundleID;
    if (group && !group->processes.empty()) {
        const RunningApp& first = group->processes.front();
        item.processID = first.processID;
        item.appName = first.name;
        item.appPath = first.bundlePath.value_or(pin.path);
    } else {
        item.appName = pin.name;
        item.appPath = pin.path;
    }
    item.title = item.appName;
    item.isPinned = true;
    return item;
}

TaskbarItem quickLaunchItem(const PinnedApp& pin) {
    TaskbarItem item;
    item.id = TaskbarItem::launcherItemID(pin.bundleID);
    item.kind = TaskbarItem::Kind::launcher;
    item.appKey = pin.bundleID;
    item.bundleID = pin.bundleID;
    item.appName = pin.name;
    item.appPath = pin.path;
    item.title = pin.name;
    item.isPinned = true;
    return item;
}

std::vector<TaskbarItem> makeItems(const AppGroup& group, bool pinned, bool grouped) {
    if (group.processes.empty()) return {};
    const RunningApp& primary = primaryProcess(group);
    if (grouped || group.windows.empty()) {
        TaskbarItem item;
        item.id = TaskbarItem::appItemID(group.appKey);
        item.kind = TaskbarItem::Kind::app;
        item.appKey = group.appKey;
        item.bundleID = group.bundleID;
        item.processID = primary.processID;
        item.appName = primary.name;
        item.appPath = primary.bundlePath;
        item.title = primary.name;
        item.windows.reserve(group.windows.size());
        for (const WindowRecord* window : group.windows) item.windows.push_back(*window);
        item.isPinned = pinned;
        item.isRunning = true;
        item.isActive = std::any_of(group.processes.begin(), group.processes.end(),
                                    [](const RunningApp& app) { return app.isActive; });
        return {std::move(item)};
    }

    std::vector<TaskbarItem> items;
    items.reserve(group.windows.size());
    for (const WindowRecord* record : group.windows) {
        const WindowRecord& window = *record;
        const auto owned = std::find_if(group.processes.begin(), group.processes.end(),
                                        [&](const RunningApp& app) { return app.processID == window.processID; });
        const RunningApp& owner = owned != group.processes.end() ? *owned : primary;
        TaskbarItem item;
        item.id = TaskbarItem::windowItemID(window.id);
        item.kind = TaskbarItem::Kind::window;
        item.appKey = group.appKey;
        item.bundleID = group.bundleID;
        item.processID = window.processID;
        item.appName = owner.name;
        item.appPath = owner.bundlePath;
        item.title = window.title && !window.title->empty() ? *window.title : owner.name;
        item.windows = {window};
        item.isPinned = pinned;
        item.isRunning = true;
        item.isActive = owner.isActive && window.isFocused;
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace tamsel::TaskbarLayout
