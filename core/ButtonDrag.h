#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/PinnedApp.h"
#include "core/TaskbarItem.h"

namespace tamsel {

// Pure rules of dragging taskbar buttons: when a press becomes a drag, where a dragged button
// lands among the others, where it would be pinned on the quick-launch strip, and what the
// released order changes. Positions are along the bar's axis (x on a horizontal bar, y on a
// vertical one); a button without a reported frame has no midpoint.
namespace ButtonDrag {

// A press that moves this far or less from where it began is still a press.
inline constexpr double threshold = 6;
// The quick-launch strip ends this far before the first running button.
inline constexpr double stripEndMargin = 6;

// Whether a move from the press point to `to` is a drag: strictly more than 6 pt away.
bool isDrag(Point pressed, Point to);

// The index the dragged button at `from` goes to while the pointer is at `position`.
// `candidates` are the indices the button may move among, in order; `mids[i]` is the midpoint
// of candidate i's frame, none when it has no frame. Past every midpoint: the last candidate.
int targetIndex(int from, const std::vector<int>& candidates, const std::vector<std::optional<double>>& mids,
                double position);

// The order with the element at `from` moved to `target` (clamped to the end).
std::vector<TaskbarItem> moved(std::vector<TaskbarItem> order, int from, int target);

// The quick-launch index under `position`: none unless it lies after `stripStart` and more than
// 6 pt before `stripEnd`; otherwise the index of the first quick-launch button whose midpoint
// lies after it (buttons without a midpoint are passed over but counted), or the end of the
// strip.
std::optional<int> quickLaunchIndex(double position, double stripStart, double stripEnd,
                                    const std::vector<std::optional<double>>& launcherMids);

// What a released button drag changes.
struct Commit {
    enum class Kind {
        none,         // only the bars are refreshed
        reorderPins,  // the pins become `pins`
        pin,          // `app` is pinned at `index`
        moveOrder,    // the order key `key` moves before `before` (the end when none)
    };
    Kind kind = Kind::none;
    std::vector<PinnedApp> pins;
    PinnedApp app;
    int index = 0;
    std::string key;
    std::optional<std::string> before;

    friend bool operator==(const Commit&, const Commit&) = default;
};

// The change for the button `id` released in `order`, given the current pins: a pinned button
// reorders the pins; a running one dropped before a pinned one is pinned there; otherwise the
// running order moves (a window before a window of the same application, else the whole
// application before the next one).
Commit commit(const std::string& id, const std::vector<TaskbarItem>& order, const std::vector<PinnedApp>& pins);

// The pin list a drag of pinned buttons leaves: the pins of the pinned buttons of `order` in
// their order, then every other pin as it was.
std::vector<PinnedApp> reorderedPins(const std::vector<TaskbarItem>& order, const std::vector<PinnedApp>& pins);

}  // namespace ButtonDrag

}  // namespace tamsel
