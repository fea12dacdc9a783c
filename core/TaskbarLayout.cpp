#include "core/TaskbarLayout.h"

#include <algorithm>
#include <iterator>
#include <memory_resource>
#include <span>
#include <tuple>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tamsel::TaskbarLayout {

namespace {

// Sorts pointers into `base` by ascending rank of what they point at; equal ranks keep their
// order. The lists come out of the tracker's order most of the time, so a sorted one is left
// alone. Most lists are an application's few windows, which an insertion sort orders in place
// where a stable sort would allocate its buffer for each.
template <class T>
void sortByRank(std::span<const T*> values, const T* base, const std::vector<double>& ranks) {
    const auto less = [&](const T* a, const T* b) { return ranks[a - base] < ranks[b - base]; };
    if (std::is_sorted(values.begin(), values.end(), less)) return;
    constexpr size_t few = 16;
    if (values.size() > few) {
        std::stable_sort(values.begin(), values.end(), less);
        return;
    }
    for (size_t i = 1; i < values.size(); ++i) {
        const T* value = values[i];
        size_t at = i;
        for (; at > 0 && less(value, values[at - 1]); --at) values[at] = values[at - 1];
        values[at] = value;
    }
}

const RunningApp& primaryProcess(const AppGroup& group) {
    const auto active = std::find_if(group.processes.begin(), group.processes.end(),
                                     [](const RunningApp* app) { return app->isActive; });
    return active != group.processes.end() ? **active : group.processes.front();
}

// Writes over what a reused button held: equal or shorter text takes no new storage.
void assign(std::optional<std::string>& to, const std::optional<std::string_view>& from) {
    if (!from)
        to.reset();
    else if (to)
        to->assign(*from);
    else
        to.emplace(*from);
}

void assignID(std::string& id, std::string_view prefix, std::string_view rest) { id.assign(prefix).append(rest); }

// The buttons of a build, written over those a list already holds before any is added.
class Slots {
public:
    explicit Slots(std::vector<TaskbarItem>& list) : list_(list), used_(list.size()) {}
    // Takes the list's own buttons as storage: a build overwrites every field of each.
    static Slots reusing(std::vector<TaskbarItem>& list) {
        Slots slots(list);
        slots.used_ = 0;
        return slots;
    }

    TaskbarItem& next() {
        if (used_ < list_.size()) return list_[used_++];
        ++used_;
        return list_.emplace_back();
    }
    // Drops the buttons no build wrote.
    void finish() { list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(used_), list_.end()); }

private:
    std::vector<TaskbarItem>& list_;
    size_t used_;
};

// A pinned button of no running process, as the pin names it.
void fillFromPin(TaskbarItem& item, std::string_view prefix, TaskbarItem::Kind kind, const PinnedApp& pin) {
    assignID(item.id, prefix, pin.bundleID);
    item.kind = kind;
    item.appKey = pin.bundleID;
    item.bundleID = pin.bundleID;
    item.processID.reset();
    item.appName = pin.name;
    item.appPath = pin.path;
    item.title = pin.name;
    item.windows.clear();
    item.isPinned = true;
    item.isRunning = false;
    item.isActive = false;
}

void fillPlaceholder(TaskbarItem& item, const PinnedApp& pin, const AppGroup* group) {
    fillFromPin(item, "app:", TaskbarItem::Kind::app, pin);
    if (group && !group->processes.empty()) {
        const RunningApp& first = group->processes.front();
        item.processID = first.processID;
        item.appName = first.name;
        item.appPath = first.bundlePath ? *first.bundlePath : pin.path;
        item.title = item.appName;
    }
}

void fillQuickLaunch(TaskbarItem& item, const PinnedApp& pin) {
    fillFromPin(item, "ql:", TaskbarItem::Kind::launcher, pin);
}

// The revisions the input gives its windows, looked up by where the windows stand in it.
class Revisions {
public:
    Revisions() = default;
    explicit Revisions(const TaskbarInput& input) {
        if (input.windowRevisions.size() != input.windows.size()) return;
        base_ = input.windows.data();
        all_ = input.windowRevisions;
    }

    // Those of `windows`, which point into the input; empty when it gives none. Valid until
    // the next call.
    std::span<const uint64_t> of(std::span<const WindowRecord* const> windows) {
        if (all_.empty()) return {};
        picked_.clear();
        for (const WindowRecord* window : windows) picked_.push_back(all_[static_cast<size_t>(window - base_)]);
        return picked_;
    }

private:
    const WindowRecord* base_ = nullptr;
    std::span<const uint64_t> all_;
    std::vector<uint64_t> picked_;
};

// What a build makes its buttons' window lists from, beside the windows themselves.
struct ListSources {
    const Predecessors& before;
    Revisions revisions;
};

void fillItems(const AppGroup& group, bool pinned, bool grouped, Slots& out, ListSources& sources);

// The windows of a button: its predecessor's list when that holds the same windows, else a
// list that follows it.
WindowList windowList(std::string_view id, std::span<const WindowRecord* const> windows, ListSources& sources) {
    const std::span<const uint64_t> revisions = sources.revisions.of(windows);
    const WindowList* was = sources.before.windows(id);
    if (!was) return WindowList::of(windows, revisions);
    if (was->holds(windows, revisions)) return *was;
    return was->followedBy(windows, revisions);
}

// `ranks` comes out with the ranks the preparation sorted by.
Prepared prepare(const TaskbarInput& input, OrderTracker& order, Ranks& ranks) {
    Prepared p{groups(input), keptPins(input), {}, {}};
    ranks = rankAll(p.all.list, input.windows, order);
    for (AppGroup& group : p.all.list) sortWindows(group, input.windows, ranks);

    // Bundle identifiers whose applications already stand at their pin's place; only a real
    // bundle identifier matches a pin, never a "pid:" key.
    std::unordered_map<std::string_view, size_t> pinIndex;
    if (!input.options.separateQuickLaunch) {
        p.pinned.assign(p.pins.size(), nullptr);
        for (size_t i = 0; i < p.pins.size(); ++i) pinIndex.emplace(p.pins[i]->bundleID, i);
        for (const AppGroup& g : p.all.list) {
            if (!g.bundleID) continue;
            const auto found = pinIndex.find(*g.bundleID);
            if (found != pinIndex.end() && !p.pinned[found->second]) p.pinned[found->second] = &g;
        }
    }
    for (const AppGroup& g : p.all.list) {
        if (g.bundleID && pinIndex.contains(*g.bundleID)) continue;
        if (keepsGroup(g, input)) p.rest.push_back(&g);
    }
    sortGroups(p.rest, p.all.list, ranks);
    return p;
}

Prepared prepare(const TaskbarInput& input, OrderTracker& order) {
    Ranks ranks;
    return prepare(input, order, ranks);
}

// Walks the places of the bar in order: `group(group, pinned)` for an application that gets
// its buttons there, `placeholder(pin, group)` for a pin that stands for its application,
// `quickLaunch(pin)` for a separate quick-launch button.
template <class Group, class Placeholder, class QuickLaunch>
void walk(const TaskbarInput& input, const Prepared& p, Group group, Placeholder placeholder, QuickLaunch quickLaunch) {
    if (!input.options.separateQuickLaunch) {
        for (size_t i = 0; i < p.pins.size(); ++i) {
            const AppGroup* g = p.pinned[i];
            if (g && keepsGroup(*g, input))
                group(*g, true);
            else
                placeholder(*p.pins[i], g);
        }
    } else if (input.options.isMainBar) {
        for (const PinnedApp* pin : p.pins) quickLaunch(*pin);
    }
    for (const AppGroup* g : p.rest) group(*g, false);
}

void assemble(const TaskbarInput& input, const Prepared& p, bool grouped, const Predecessors& before,
              std::vector<TaskbarItem>& list) {
    // The buttons the list holds are storage only. Letting their windows go first leaves the
    // lists they shared to the new buttons alone, which may then reuse what those followed.
    for (TaskbarItem& item : list) item.windows.clear();
    size_t most = p.pins.size();
    for (const AppGroup& group : p.all.list) most += grouped ? 1 : std::max<size_t>(group.windows.size(), 1);
    list.reserve(most);
    Slots slots = Slots::reusing(list);
    ListSources sources{before, Revisions(input)};
    walk(
        input, p, [&](const AppGroup& group, bool pinned) { fillItems(group, pinned, grouped, slots, sources); },
        [&](const PinnedApp& pin, const AppGroup* group) { fillPlaceholder(slots.next(), pin, group); },
        [&](const PinnedApp& pin) { fillQuickLaunch(slots.next(), pin); });
    slots.finish();
}

// How many buttons one per window would make, without making them.
size_t perWindowCount(const TaskbarInput& input, const Prepared& p) {
    size_t count = 0;
    walk(
        input, p, [&](const AppGroup& group, bool) { count += std::max<size_t>(group.windows.size(), 1); },
        [&](const PinnedApp&, const AppGroup*) { ++count; }, [&](const PinnedApp&) { ++count; });
    return count;
}

void assemble(const TaskbarInput& input, const Prepared& p, GroupingMode grouping, std::optional<int64_t> capacity,
              const Predecessors& before, std::vector<TaskbarItem>& list) {
    // One preparation serves both: per window unless that makes more buttons than fit.
    bool grouped = grouping == GroupingMode::groupByApp;
    if (grouping == GroupingMode::groupWhenFull)
        grouped = capacity && static_cast<int64_t>(perWindowCount(input, p)) > *capacity;
    assemble(input, p, grouped, before, list);
}

}  // namespace

ProcessList::ProcessList(std::initializer_list<RunningApp> apps)
    : owned_(std::make_shared<const std::vector<RunningApp>>(apps)) {
    for (const RunningApp& app : *owned_) push_back(app);
}

void ProcessList::push_back(const RunningApp& app) {
    if (empty()) {
        one_ = &app;
        return;
    }
    if (many_.empty()) many_.push_back(one_);
    many_.push_back(&app);
}

const std::unordered_set<std::string>& windowlessHiddenBundleIDs() {
    static const std::unordered_set<std::string> ids = {"com.apple.finder"};
    return ids;
}

Predecessors::Predecessors(std::initializer_list<const std::vector<TaskbarItem>*> lists) {
    size_t count = 0;
    for (const auto* list : lists) count += list->size();
    items_.reserve(count);
    for (const auto* list : lists)
        for (const TaskbarItem& item : *list) items_.push_back(&item);
}

const WindowList* Predecessors::windows(std::string_view id) const {
    if (items_.empty()) return nullptr;
    // A few steps on from the last button found: past pins and buttons that are gone.
    constexpr size_t lookahead = 4;
    for (size_t i = next_; i < items_.size() && i < next_ + lookahead; ++i)
        if (items_[i]->id == id) {
            next_ = i + 1;
            return items_[i]->windows.empty() ? nullptr : &items_[i]->windows;
        }
    if (!byID_) {
        byID_.emplace();
        byID_->reserve(items_.size());
        for (const TaskbarItem* item : items_)
            if (!item->windows.empty()) byID_->emplace(item->id, &item->windows);
    }
    const auto found = byID_->find(id);
    return found != byID_->end() ? found->second : nullptr;
}

std::vector<TaskbarItem> items(const TaskbarInput& input, GroupingMode grouping, OrderTracker& order,
                               std::optional<int64_t> capacity, const Predecessors& before) {
    std::vector<TaskbarItem> list;
    items(input, grouping, order, capacity, before, list);
    return list;
}

void items(const TaskbarInput& input, GroupingMode grouping, OrderTracker& order, std::optional<int64_t> capacity,
           const Predecessors& before, std::vector<TaskbarItem>& into) {
    assemble(input, prepare(input, order), grouping, capacity, before, into);
}

void items(const TaskbarInput& input, GroupingMode grouping, OrderTracker& order, std::optional<int64_t> capacity,
           const Predecessors& before, std::vector<TaskbarItem>& into, Kept& kept) {
    assemble(input, kept.prepare(input, order), grouping, capacity, before, into);
}

struct Kept::State {
    Prepared prepared;
    // Where the input's lists stood: the preparation points into them.
    const WindowRecord* windows = nullptr;
    const RunningApp* running = nullptr;
    const PinnedApp* pinned = nullptr;
    // Per window, what the preparation read of it, and its revision (0 where unknown).
    struct Window {
        std::string id;
        int32_t processID = 0;
        bool passes = false;
        uint64_t revision = 0;
    };
    std::vector<Window> windowKeys;
    // Per running process, what grouping read of it.
    struct Process {
        std::optional<std::string> bundleID;
        int32_t processID = 0;
    };
    std::vector<Process> processes;
    std::vector<std::string> pinIDs;
    TaskbarInput::Options options;
    const OrderTracker* order = nullptr;
    uint64_t orderRevision = 0;
    // The ranks the preparation sorted by.
    Ranks ranks;
    // The windows found elsewhere in the input than where they were kept, by where they are.
    std::vector<size_t> moved;
    // Per window kept, one past where it stands now when it moved, else 0.
    std::vector<size_t> movedTo;

    // The revision of the input's window `i`, 0 where unknown.
    static uint64_t revisionOf(const TaskbarInput& input, size_t i) {
        return input.windowRevisions.size() == input.windows.size() ? input.windowRevisions[i] : 0;
    }

    // Whether the preparation holds for `input`; follows the windows that changed places and
    // notes the windows' new revisions on the way.
    bool holds(const TaskbarInput& input, const OrderTracker& tracker) {
        if (order != &tracker || orderRevision != tracker.revision()) return false;
        if (windows != input.windows.data() || windowKeys.size() != input.windows.size() ||
            running != input.running.data() || processes.size() != input.running.size() ||
            pinned != input.pinned.data() || pinIDs.size() != input.pinned.size())
            return false;
        if (options != input.options) return false;
        for (size_t i = 0; i < pinIDs.size(); ++i)
            if (pinIDs[i] != input.pinned[i].bundleID) return false;
        for (size_t i = 0; i < processes.size(); ++i)
            if (processes[i].processID != input.running[i].processID ||
                processes[i].bundleID != input.running[i].bundleID)
                return false;
        // A window of the revision it had holds the record it had. A raise puts a window of a
        // process before the others of the same process: each place holds a window of the
        // process it held.
        moved.clear();
        for (size_t i = 0; i < windowKeys.size(); ++i) {
            Window& kept = windowKeys[i];
            const uint64_t revision = revisionOf(input, i);
            if (revision != 0 && revision == kept.revision) continue;
            const WindowRecord& window = input.windows[i];
            if (window.processID != kept.processID) return false;
            if (window.id != kept.id) {
                moved.push_back(i);
                continue;
            }
            if (passesDisplayFilter(window, input) != kept.passes) return false;
            kept.revision = revision;
        }
        return moved.empty() || follow(input);
    }

    // Whether the windows at the places in `moved` are those kept there, in another order;
    // then the preparation points at each where it is now.
    bool follow(const TaskbarInput& input) {
        // By id, the index in `moved` of each window kept at those places; ids repeat rarely,
        // and then the windows are not told apart.
        std::unordered_map<std::string_view, size_t> keptAt;
        keptAt.reserve(moved.size());
        for (size_t k = 0; k < moved.size(); ++k)
            if (!keptAt.emplace(windowKeys[moved[k]].id, k).second) return false;
        // Per place in `moved`, the index in `moved` of the window kept that stands there now.
        std::vector<size_t> from(moved.size());
        for (size_t k = 0; k < moved.size(); ++k) {
            const WindowRecord& window = input.windows[moved[k]];
            const auto found = keptAt.find(window.id);
            if (found == keptAt.end()) return false;
            const Window& kept = windowKeys[moved[found->second]];
            if (kept.processID != window.processID || kept.passes != passesDisplayFilter(window, input))
                return false;
            from[k] = found->second;
            keptAt.erase(found);
        }
        // Each window takes its record and its rank along.
        std::vector<Window> taken;
        std::vector<double> takenRanks;
        taken.reserve(moved.size());
        takenRanks.reserve(moved.size());
        for (const size_t i : moved) {
            taken.push_back(std::move(windowKeys[i]));
            takenRanks.push_back(ranks.windows[i]);
        }
        movedTo.assign(windowKeys.size(), 0);
        for (size_t k = 0; k < moved.size(); ++k) {
            const size_t i = moved[k];
            windowKeys[i] = std::move(taken[from[k]]);
            windowKeys[i].revision = revisionOf(input, i);
            ranks.windows[i] = takenRanks[from[k]];
            movedTo[moved[from[k]]] = i + 1;
        }
        for (const WindowRecord*& window : prepared.all.windows)
            if (const size_t to = movedTo[static_cast<size_t>(window - windows)]) window = windows + (to - 1);
        // The windows of each application stay in the order of their ranks: unless two of them
        // rank alike, which the input's order then breaks.
        for (const AppGroup& group : prepared.all.list)
            for (size_t i = 1; i < group.windows.size(); ++i)
                if (!(ranks.windows[static_cast<size_t>(group.windows[i - 1] - windows)] <
                      ranks.windows[static_cast<size_t>(group.windows[i] - windows)]))
                    return false;
        return true;
    }

    // Notes what a new preparation read of `input`.
    void keep(const TaskbarInput& input, const OrderTracker& tracker) {
        windows = input.windows.data();
        running = input.running.data();
        pinned = input.pinned.data();
        windowKeys.resize(input.windows.size());
        for (size_t i = 0; i < windowKeys.size(); ++i) {
            const WindowRecord& window = input.windows[i];
            Window& kept = windowKeys[i];
            kept.id.assign(window.id);
            kept.processID = window.processID;
            kept.passes = passesDisplayFilter(window, input);
            kept.revision = revisionOf(input, i);
        }
        processes.resize(input.running.size());
        for (size_t i = 0; i < processes.size(); ++i) {
            processes[i].bundleID = input.running[i].bundleID;
            processes[i].processID = input.running[i].processID;
        }
        pinIDs.resize(input.pinned.size());
        for (size_t i = 0; i < pinIDs.size(); ++i) pinIDs[i].assign(input.pinned[i].bundleID);
        options = input.options;
        order = &tracker;
        orderRevision = tracker.revision();
    }
};

Kept::Kept() = default;
Kept::~Kept() = default;
Kept::Kept(Kept&&) noexcept = default;
Kept& Kept::operator=(Kept&&) noexcept = default;

const Prepared& Kept::prepare(const TaskbarInput& input, OrderTracker& order) {
    if (!state_) state_ = std::make_unique<State>();
    State& state = *state_;
    if (state.holds(input, order)) {
        // The bundle identifiers are equal but may have moved with a copy of the applications:
        // the groups view them again where they are now. A process key stays with the groups.
        for (AppGroup& group : state.prepared.all.list) {
            const RunningApp& first = group.processes.front();
            if (!first.bundleID) continue;
            group.bundleID = *first.bundleID;
            group.appKey = *first.bundleID;
        }
        return state.prepared;
    }
    state.prepared = TaskbarLayout::prepare(input, order, state.ranks);
    state.keep(input, order);
    return state.prepared;
}

std::vector<TaskbarItem> build(const TaskbarInput& input, bool grouped, OrderTracker& order, const Predecessors& before) {
    std::vector<TaskbarItem> list;
    assemble(input, prepare(input, order), grouped, before, list);
    return list;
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
    if (!input.options.displayID) return true;
    if (!window.displayID) return input.options.isMainBar;
    return *window.displayID == *input.options.displayID;
}

Groups groups(const TaskbarInput& input) {
    // The windows by process: indices into the input sorted by process id, in input order
    // within each process.
    std::vector<std::pair<int32_t, uint32_t>> byProcess;
    if (input.options.windowsAvailable) {
        byProcess.reserve(input.windows.size());
        for (size_t i = 0; i < input.windows.size(); ++i)
            byProcess.emplace_back(input.windows[i].processID, static_cast<uint32_t>(i));
        if (!std::is_sorted(byProcess.begin(), byProcess.end())) std::sort(byProcess.begin(), byProcess.end());
    }

    Groups result;
    std::vector<AppGroup>& list = result.list;
    // Never grows past this, so the processes' keys may view the groups' own.
    list.reserve(input.running.size());
    // Per running process not excluded: its group and its windows in `byProcess`.
    struct Member {
        uint32_t group;
        uint32_t first, last;
    };
    std::vector<Member> members;
    members.reserve(input.running.size());
    // Per group, how many windows pass the display filter.
    std::vector<uint32_t> counts;
    counts.reserve(input.running.size());
    // Its nodes come out of one block, freed at once: a node per application each refresh
    // would cost more than the lookups.
    std::pmr::monotonic_buffer_resource nodes(input.running.size() * 48 + 256);
    std::pmr::unordered_map<std::string_view, size_t> byKey(&nodes);
    byKey.reserve(input.running.size());
    std::string pidKey;
    for (const RunningApp& app : input.running) {
        if (app.bundleID && input.options.excludedBundleIDs.contains(*app.bundleID)) continue;
        decltype(byKey)::iterator slot;
        bool fresh = false;
        if (app.bundleID) {
            // The input's bundle identifier outlives the index: one lookup finds or adds it.
            std::tie(slot, fresh) = byKey.try_emplace(*app.bundleID, list.size());
        } else {
            pidKey = app.appKey();
            slot = byKey.find(pidKey);
            fresh = slot == byKey.end();
        }
        if (fresh) {
            AppGroup& group = list.emplace_back();
            counts.push_back(0);
            group.bundleID = app.bundleID;
            if (app.bundleID) {
                group.appKey = *app.bundleID;
            } else {
                group.appKey = result.processKeys.emplace_back(pidKey);
                slot = byKey.emplace(group.appKey, list.size() - 1).first;
            }
        }
        const auto index = static_cast<uint32_t>(slot->second);
        AppGroup& group = list[index];
        group.processes.push_back(app);
        const auto first = std::lower_bound(byProcess.begin(), byProcess.end(), std::make_pair(app.processID, 0u));
        const auto last = std::upper_bound(first, byProcess.end(), std::make_pair(app.processID, UINT32_MAX));
        if (first != last) group.hasAnyWindow = true;
        for (auto it = first; it != last; ++it)
            if (passesDisplayFilter(input.windows[it->second], input)) ++counts[index];
        members.push_back({index, static_cast<uint32_t>(first - byProcess.begin()),
                           static_cast<uint32_t>(last - byProcess.begin())});
    }

    // Every group's windows in one list, each group's where the counts place it, in running
    // order of the processes and input order within each.
    size_t total = 0;
    for (const uint32_t count : counts) total += count;
    result.windows.resize(total);
    std::vector<size_t> filled(list.size());
    size_t start = 0;
    for (size_t g = 0; g < list.size(); ++g) {
        list[g].windows = std::span(result.windows).subspan(start, counts[g]);
        start += counts[g];
    }
    for (const Member& member : members) {
        AppGroup& group = list[member.group];
        size_t& at = filled[member.group];
        for (uint32_t i = member.first; i < member.last; ++i) {
            const WindowRecord& window = input.windows[byProcess[i].second];
            if (passesDisplayFilter(window, input)) group.windows[at++] = &window;
        }
    }
    return result;
}

Ranks rankAll(const std::vector<AppGroup>& groups, const std::vector<WindowRecord>& windows, OrderTracker& order) {
    Ranks ranks;
    ranks.apps.reserve(groups.size());
    ranks.windows.reserve(windows.size());
    // Every refresh asks the same keys in about the same order.
    OrderTracker::Run run(order);
    for (const AppGroup& group : groups) ranks.apps.push_back(run.rank("app:", group.appKey));
    for (const WindowRecord& window : windows) ranks.windows.push_back(run.rank("win:", window.id));
    return ranks;
}

void sortWindows(AppGroup& group, const std::vector<WindowRecord>& windows, const Ranks& ranks) {
    sortByRank(group.windows, windows.data(), ranks.windows);
}

void sortGroups(std::vector<const AppGroup*>& groups, const std::vector<AppGroup>& all, const Ranks& ranks) {
    sortByRank(std::span(groups), all.data(), ranks.apps);
}

std::vector<const PinnedApp*> keptPins(const TaskbarInput& input) {
    std::vector<const PinnedApp*> kept;
    std::unordered_set<std::string_view> seen;
    for (const PinnedApp& pin : input.pinned) {
        if (input.options.excludedBundleIDs.contains(pin.bundleID)) continue;
        // A stored list may repeat a pin; a second button with the same id would break the
        // bar's identity of buttons.
        if (!seen.insert(pin.bundleID).second) continue;
        kept.push_back(&pin);
    }
    return kept;
}

bool keepsGroup(const AppGroup& group, const TaskbarInput& input) {
    if (!group.windows.empty()) return true;
    if (input.options.windowsAvailable && !group.hasAnyWindow) {
        if (input.options.hideWindowlessApps) return false;
        if (group.bundleID && windowlessHiddenBundleIDs().contains(std::string(*group.bundleID))) return false;
    }
    if (!input.options.isMainBar) return false;
    return !(input.options.windowsAvailable && group.hasAnyWindow);
}

TaskbarItem pinPlaceholder(const PinnedApp& pin, const AppGroup* group) {
    TaskbarItem item;
    fillPlaceholder(item, pin, group);
    return item;
}

TaskbarItem quickLaunchItem(const PinnedApp& pin) {
    TaskbarItem item;
    fillQuickLaunch(item, pin);
    return item;
}

void makeItems(const AppGroup& group, bool pinned, bool grouped, std::vector<TaskbarItem>& out,
               const Predecessors& before) {
    Slots slots(out);
    ListSources sources{before, {}};
    fillItems(group, pinned, grouped, slots, sources);
}

namespace {

void fillItems(const AppGroup& group, bool pinned, bool grouped, Slots& out, ListSources& sources) {
    if (group.processes.empty()) return;
    const RunningApp& primary = primaryProcess(group);
    // Each button is made where it stays: moving one costs about as much as filling it.
    if (grouped || group.windows.empty()) {
        TaskbarItem& item = out.next();
        assignID(item.id, "app:", group.appKey);
        item.kind = TaskbarItem::Kind::app;
        item.appKey = group.appKey;
        assign(item.bundleID, group.bundleID);
        item.processID = primary.processID;
        item.appName = primary.name;
        item.appPath = primary.bundlePath;
        item.title = primary.name;
        item.windows = windowList(item.id, group.windows, sources);
        item.isPinned = pinned;
        item.isRunning = true;
        item.isActive = std::any_of(group.processes.begin(), group.processes.end(),
                                    [](const RunningApp* app) { return app->isActive; });
        return;
    }

    for (const WindowRecord* record : group.windows) {
        const WindowRecord& window = *record;
        const auto found = std::find_if(group.processes.begin(), group.processes.end(),
                                        [&](const RunningApp* app) { return app->processID == window.processID; });
        const RunningApp& owner = found != group.processes.end() ? **found : primary;
        TaskbarItem& item = out.next();
        assignID(item.id, "win:", window.id);
        item.kind = TaskbarItem::Kind::window;
        item.appKey = group.appKey;
        assign(item.bundleID, group.bundleID);
        item.processID = window.processID;
        item.appName = owner.name;
        item.appPath = owner.bundlePath;
        item.title = window.title && !window.title->empty() ? *window.title : owner.name;
        item.windows = windowList(item.id, {&record, 1}, sources);
        item.isPinned = pinned;
        item.isRunning = true;
        item.isActive = owner.isActive && window.isFocused;
    }
}

}  // namespace

}  // namespace tamsel::TaskbarLayout
