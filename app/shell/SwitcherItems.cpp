#include "app/shell/SwitcherItems.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "app/shell/Frontmost.h"

namespace tamsel {

SwitcherItems::SwitcherItems(const platform::Platform& platform, SettingsStore& store, WindowRegistrySeam& windows,
                             AppRegistry& apps)
    : platform_(platform), store_(store), windows_(windows), apps_(apps) {}

void SwitcherItems::touchFocusedWindow() {
    const auto front = frontmostPID(*platform_.workspace);
    if (!front) return;
    const auto& byPID = windows_.windowsByPID();
    const auto it = byPID.find(*front);
    if (it == byPID.end()) return;
    for (const LiveWindow& window : it->second)
        if (window.record.isFocused && !window.record.minimized) {
            mru_.touch(window.record.id);
            return;
        }
}

void SwitcherItems::windowListChanged() {
    touchFocusedWindow();
    if (mru_.ids.empty()) return;
    // While no window id came or went, the remembered ids that were live at the last look still
    // are: when they are all there is, nothing is to be forgotten.
    const auto revision = windows_.windowIDsRevision();
    if (revision && revision == liveAt_) {
        // Most often the ids are those found live last time, one of them touched to the front:
        // compared in place, they need no look-up.
        if (sameIDsAsLastLook()) return;
        if (std::all_of(mru_.ids.begin(), mru_.ids.end(), [&](const std::string& id) { return live_.contains(id); })) {
            looked_ = mru_.ids;
            return;
        }
    }
    // Only the remembered ids are looked for: they are a few, the windows may be thousands.
    const std::unordered_set<std::string_view> remembered(mru_.ids.begin(), mru_.ids.end());
    std::unordered_set<std::string> live;
    windows_.forEachWindow([&](const LiveWindow& window) {
        if (live.size() < remembered.size() && remembered.contains(window.record.id)) live.insert(window.record.id);
    });
    mru_.prune(live);
    live_ = std::move(live);
    liveAt_ = revision;
    looked_ = mru_.ids;
}

bool SwitcherItems::sameIDsAsLastLook() {
    const auto& ids = mru_.ids;
    if (ids.size() != looked_.size() || ids.empty()) return false;
    if (ids.front() == looked_.front()) return ids == looked_;
    // The id at the front came from some place `moved` of the last look, the others kept their
    // order around it.
    size_t moved = 0;
    while (moved + 1 < ids.size() && ids[moved + 1] == looked_[moved]) ++moved;
    if (ids.front() != looked_[moved]) return false;
    if (!std::equal(ids.begin() + static_cast<std::ptrdiff_t>(moved) + 1, ids.end(),
                    looked_.begin() + static_cast<std::ptrdiff_t>(moved) + 1))
        return false;
    // Each id is moved once, not swapped along.
    const auto to = looked_.begin() + static_cast<std::ptrdiff_t>(moved);
    std::string front = std::move(*to);
    std::move_backward(looked_.begin(), to, to + 1);
    looked_.front() = std::move(front);
    return true;
}

std::vector<SwitcherItem> SwitcherItems::switcherItems() {
    touchFocusedWindow();
    const TaskbarSettings& s = store_.settings();
    // The windows are looked at where the registry keeps them, not copied.
    std::vector<const LiveWindow*> candidates;
    windows_.forEachWindow([&](const LiveWindow& window) {
        if (!window.record.isActionable || window.record.processID == apps_.ownPID()) return;
        if (s.currentSpaceOnly && !window.onCurrentSpace) return;
        candidates.push_back(&window);
    });
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const LiveWindow* a, const LiveWindow* b) { return a->zOrder < b->zOrder; });
    std::vector<std::string> ids;
    ids.reserve(candidates.size());
    std::unordered_map<std::string_view, const LiveWindow*> byID;
    byID.reserve(candidates.size());
    for (const LiveWindow* window : candidates) {
        ids.push_back(window->record.id);
        byID.emplace(window->record.id, window);
    }
    std::vector<SwitcherItem> items;
    items.reserve(ids.size());
    for (const std::string& id : mru_.ordered(ids)) {
        const auto found = byID.find(id);
        if (found == byID.end()) continue;
        const LiveWindow* window = found->second;
        SwitcherItem item;
        item.id = id;
        item.pid = window->record.processID;
        item.title = window->record.title.value_or("");
        item.minimized = window->record.minimized;
        if (auto app = apps_.instance(item.pid)) {
            item.appName = app->localizedName().value_or("");
            const auto bundleID = app->bundleIdentifier();
            item.isPrivate = s.isPrivate(bundleID);
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace tamsel
