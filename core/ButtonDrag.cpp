/*
 * Works out where a dragged taskbar button lands and what the drop changes. A pointer position
 * becomes an index among the candidate buttons or the launchers, and `moved` applies an index to a
 * copy of the order. `commit` then reads an order in which the button already stands at its new
 * place and chooses between a new pin order, a new pin and a move among the unpinned buttons.
 * Nothing is kept between calls.
 */
#include "core/ButtonDrag.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace tamsel::ButtonDrag {

bool isDrag(Point pressed, Point to) { return std::hypot(to.x - pressed.x, to.y - pressed.y) > threshold; }

// The result is an index for `moved`, counted with the dragged button taken out. With candidates
// 2, 3, 4 at middles 100, 200, 300, button 2 dropped at 250 comes before button 4 and gets 3;
// button 4 dropped at 150 comes before button 3 and gets 3 as well.
int targetIndex(int from, const std::vector<int>& candidates, const std::vector<std::optional<double>>& mids,
                double position) {
    if (candidates.empty()) return from;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // A button without a known middle cannot be dropped before, but the search goes on past
        // it.
        if (i >= mids.size() || !mids[i]) continue;
        if (*mids[i] > position) {
            const int c = candidates[i];
            // Before a later button the dragged one leaves a gap behind it.
            return from < c ? c - 1 : c;
        }
    }
    return candidates.back();
}

std::vector<TaskbarItem> moved(std::vector<TaskbarItem> order, int from, int target) {
    if (from < 0 || from >= static_cast<int>(order.size()) || target == from) return order;
    TaskbarItem item = std::move(order[static_cast<size_t>(from)]);
    order.erase(order.begin() + from);
    // Clamped after the removal, when the list is one shorter; a target equal to its size appends.
    const int at = std::clamp(target, 0, static_cast<int>(order.size()));
    order.insert(order.begin() + at, std::move(item));
    return order;
}

std::optional<int> quickLaunchIndex(double position, double stripStart, double stripEnd,
                                    const std::vector<std::optional<double>>& launcherMids) {
    // Both ends are exclusive, and the negated form also turns away a position that is not a
    // number.
    if (!(position > stripStart) || !(position < stripEnd - stripEndMargin)) return std::nullopt;
    // Launchers without a middle are passed over but still counted: middles 10, none, 50 give
    // index 2 for position 30, and 3, the end, for position 60.
    for (size_t i = 0; i < launcherMids.size(); ++i)
        if (launcherMids[i] && *launcherMids[i] > position) return static_cast<int>(i);
    return static_cast<int>(launcherMids.size());
}

std::vector<PinnedApp> reorderedPins(const std::vector<TaskbarItem>& order, const std::vector<PinnedApp>& pins) {
    std::vector<std::string> dragged;
    std::unordered_set<std::string> seen;
    // An application may have several pinned buttons; its first one sets its place.
    for (const auto& button : order)
        if (button.isPinned && button.bundleID && seen.insert(*button.bundleID).second) dragged.push_back(*button.bundleID);

    std::vector<PinnedApp> result;
    for (const auto& bundleID : dragged) {
        const auto pin = std::find_if(pins.begin(), pins.end(), [&](const PinnedApp& p) { return p.bundleID == bundleID; });
        if (pin != pins.end()) result.push_back(*pin);
    }
    // Pins without a button in the order follow in their former sequence instead of being dropped:
    // buttons B, A with pins A, C, B give B, A, C.
    for (const auto& pin : pins)
        if (!seen.contains(pin.bundleID)) result.push_back(pin);
    return result;
}

Commit commit(const std::string& id, const std::vector<TaskbarItem>& order, const std::vector<PinnedApp>& pins) {
    const auto found = std::find_if(order.begin(), order.end(), [&](const TaskbarItem& b) { return b.id == id; });
    if (found == order.end()) return {};
    const auto from = static_cast<size_t>(found - order.begin());
    const TaskbarItem& item = *found;

    Commit result;
    if (item.isPinned) {
        result.kind = Commit::Kind::reorderPins;
        result.pins = reorderedPins(order, pins);
        return result;
    }

    const auto after = order.begin() + static_cast<std::ptrdiff_t>(from) + 1;
    const bool beforeAPin = std::any_of(after, order.end(), [](const TaskbarItem& b) { return b.isPinned; });
    // A pin needs both identifier and path; a button lacking either is handled by the order rules
    // below.
    if (beforeAPin && item.bundleID && item.appPath) {
        // Pinned where it was dropped: after the applications pinned to its left.
        std::unordered_set<std::string> left;
        // A set, because the index counts applications: two pinned buttons of one application to
        // the left add 1, not 2.
        for (size_t i = 0; i < from; ++i)
            if (order[i].isPinned && order[i].bundleID) left.insert(*order[i].bundleID);
        result.kind = Commit::Kind::pin;
        result.app = PinnedApp{*item.bundleID, *item.appPath, item.appName};
        result.index = static_cast<int>(left.size());
        return result;
    }

    const auto next = std::find_if(after, order.end(), [](const TaskbarItem& b) { return !b.isPinned; });
    // Between two windows of one application only the window moves; the branches below move the
    // whole application, even when the button stands for one window.
    if (next != order.end() && item.kind == TaskbarItem::Kind::window && next->kind == TaskbarItem::Kind::window &&
        item.appKey == next->appKey && !item.windows.empty() && !next->windows.empty()) {
        result.kind = Commit::Kind::moveOrder;
        result.key = TaskbarItem::windowItemID(item.windows.front().id);
        result.before = TaskbarItem::windowItemID(next->windows.front().id);
    } else if (next == order.end()) {
        // No unpinned button follows, so `before` is left unset.
        result.kind = Commit::Kind::moveOrder;
        result.key = TaskbarItem::appItemID(item.appKey);
    } else if (next->appKey != item.appKey) {
        result.kind = Commit::Kind::moveOrder;
        result.key = TaskbarItem::appItemID(item.appKey);
        result.before = TaskbarItem::appItemID(next->appKey);
    }
    // If the next button is of the same application but the window rule did not apply, the result
    // is still as constructed.
    return result;
}

}  // namespace tamsel::ButtonDrag
