#pragma once

#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/OrderTracker.h"
#include "core/PinnedApp.h"
#include "core/RunningApp.h"
#include "core/TaskbarEnums.h"
#include "core/TaskbarInput.h"
#include "core/TaskbarItem.h"
#include "core/WindowRecord.h"

// The buttons of one bar, built from one snapshot of the desktop. Pure apart from the ranks
// it adds to the shared order tracker.
namespace tamsel::TaskbarLayout {

// Applications that get no button of their own while they have no window at all.
const std::unordered_set<std::string>& windowlessHiddenBundleIDs();

// The buttons a bar showed before, by id: a new button whose windows are the same shares its
// predecessor's list instead of copying them. Views into the lists, which must outlive it.
class Predecessors {
public:
    Predecessors() = default;
    explicit Predecessors(std::initializer_list<const std::vector<TaskbarItem>*> lists);
    // The list of the button with this id, else null. Asked in the order of the buttons most of
    // the time, which finds each a step or two after the last one found; only an id found
    // elsewhere builds the index of every id.
    const WindowList* windows(std::string_view id) const;

private:
    // The buttons of every list, in order.
    std::vector<const TaskbarItem*> items_;
    mutable size_t next_ = 0;
    mutable std::optional<std::unordered_map<std::string_view, const WindowList*>> byID_;
};

struct Prepared;

// What a bar's builds keep from one to the next: its applications, each with its windows in
// user order, and the places of its pins. While the input's lists stand where they stood, its
// applications' keys and processes, its windows' ids, processes and displays, its pins and
// options are as they were and the tracker's ranks did not change, a build takes them from
// here instead of grouping and ranking every application and window again: a new title, frame
// or focus changes none of them. One per bar.
class Kept {
public:
    Kept();
    ~Kept();
    Kept(Kept&&) noexcept;
    Kept& operator=(Kept&&) noexcept;

    // The preparation of a build of `input`: the kept one where it holds, else a new one, kept
    // from then on. Valid until the next call.
    const Prepared& prepare(const TaskbarInput& input, OrderTracker& order);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The items of a bar. `groupWhenFull` gives one button per window unless that makes more
// buttons than `capacity`, then one per application.
std::vector<TaskbarItem> items(const TaskbarInput& input, GroupingMode grouping, OrderTracker& order,
                               std::optional<int64_t> capacity, const Predecessors& before = {});

// As above, written over the buttons `into` holds, which are storage only: a refresh that
// fills the list an earlier one left takes new storage only for text that grew.
void items(const TaskbarInput& input, GroupingMode grouping, OrderTracker& order, std::optional<int64_t> capacity,
           const Predecessors& before, std::vector<TaskbarItem>& into);
// As above, reusing what the bar's last build kept where it still holds.
void items(const TaskbarInput& input, GroupingMode grouping, OrderTracker& order, std::optional<int64_t> capacity,
           const Predecessors& before, std::vector<TaskbarItem>& into, Kept& kept);

// The items of a bar with one button per application (`grouped`) or per window.
std::vector<TaskbarItem> build(const TaskbarInput& input, bool grouped, OrderTracker& order,
                               const Predecessors& before = {});

// The order keys of the applications and windows in use, to prune the tracker with.
std::unordered_set<std::string> orderKeys(const std::vector<RunningApp>& running,
                                          const std::vector<WindowRecord>& windows);

// The stages of `build`, in the order it runs them.

// The processes of one application. Grouping views them where the input keeps them, since a
// build groups every running application on every refresh; a list made from values holds
// copies of its own.
class ProcessList {
public:
    using const_iterator = const RunningApp* const*;

    ProcessList() = default;
    ProcessList(std::initializer_list<RunningApp> apps);

    // `app` must outlive the list.
    void push_back(const RunningApp& app);
    // Most applications run one process, which is held without a list of its own.
    const_iterator begin() const { return many_.empty() ? &one_ : many_.data(); }
    const_iterator end() const { return begin() + size(); }
    size_t size() const { return many_.empty() ? (one_ ? 1 : 0) : many_.size(); }
    bool empty() const { return size() == 0; }
    const RunningApp& front() const { return **begin(); }

private:
    const RunningApp* one_ = nullptr;
    std::vector<const RunningApp*> many_;
    std::shared_ptr<const std::vector<RunningApp>> owned_;
};

// One application during a build: every process with one key. It views what others hold,
// since a build groups every running application on every refresh.
struct AppGroup {
    // The input's bundle identifier, else a process key the groups hold.
    std::string_view appKey;
    std::optional<std::string_view> bundleID;
    // In running order; never empty.
    ProcessList processes;
    // The windows that pass the bar's display filter, pointing into the input.
    std::span<const WindowRecord*> windows;
    // Some process has a window on any display.
    bool hasAnyWindow = false;
};

// Whether a window belongs on the bar: every window when the bar has no display; a window
// without a display only on the main bar.
bool passesDisplayFilter(const WindowRecord& window, const TaskbarInput& input);

// The applications of a build with the storage their groups view; moved, never copied.
struct Groups {
    Groups() = default;
    Groups(Groups&&) = default;
    Groups& operator=(Groups&&) = default;

    std::vector<AppGroup> list;
    // The windows of every group, one group after the other.
    std::vector<const WindowRecord*> windows;
    // The keys of processes without a bundle identifier.
    std::list<std::string> processKeys;
};

// The running applications that are not excluded, merged by key in first-seen order, with
// their windows when the window list is available.
Groups groups(const TaskbarInput& input);

// The applications of a bar, ranked and with their windows in user order, its pins, the
// application standing at each pin's place and the applications after the pins in user order.
// It points into the input it was made from.
struct Prepared {
    Groups all;
    std::vector<const PinnedApp*> pins;
    // Per pin, its running application (the first with its bundle identifier), else null.
    std::vector<const AppGroup*> pinned;
    std::vector<const AppGroup*> rest;
};

// The rank of every group and every window of the input, by index, looked up once per build.
struct Ranks {
    std::vector<double> apps;
    std::vector<double> windows;
};

// Ranks every application, then every window of the input (on every display), so that new
// ones enter the user order at the end and sorting never creates a rank.
Ranks rankAll(const std::vector<AppGroup>& groups, const std::vector<WindowRecord>& windows, OrderTracker& order);

// Sorts the windows of a group (pointing into `windows`), or groups (pointing into `all`), into
// user order; stable.
void sortWindows(AppGroup& group, const std::vector<WindowRecord>& windows, const Ranks& ranks);
void sortGroups(std::vector<const AppGroup*>& groups, const std::vector<AppGroup>& all, const Ranks& ranks);

// The pins that can get a button: not excluded, the first of each bundle identifier. They
// point into the input.
std::vector<const PinnedApp*> keptPins(const TaskbarInput& input);

// Whether the application gets a button on this bar.
bool keepsGroup(const AppGroup& group, const TaskbarInput& input);

// The button of a pin whose application is not running or not kept on this bar.
TaskbarItem pinPlaceholder(const PinnedApp& pin, const AppGroup* group);

// A pin as a separate quick-launch button.
TaskbarItem quickLaunchItem(const PinnedApp& pin);

// Appends one button for the application (grouped, or without windows), else one per window.
void makeItems(const AppGroup& group, bool pinned, bool grouped, std::vector<TaskbarItem>& out,
               const Predecessors& before = {});

}  // namespace tamsel::TaskbarLayout
