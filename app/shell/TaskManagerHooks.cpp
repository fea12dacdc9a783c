/*
 * Answers the Task Manager from the window registry's timeouts and windows, which it only reads,
 * and hands the chosen window's id, or the bare pid, to the window actions.
 */
#include "app/shell/TaskManagerHooks.h"

#include <algorithm>
#include <vector>

#include "app/shell/TrackingSeam.h"

namespace tamsel::TaskManagerHooks {

bool isProcessUnresponsive(const WindowRegistrySeam& windows, int32_t pid) {
    const auto& timeouts = windows.timeouts();
    const auto it = timeouts.find(pid);
    // A process without an entry counts as responsive, and so does one with a single timeout; 2 is
    // the first count that gives true.
    return it != timeouts.end() && it->second > 1;
}

void switchToProcess(const WindowRegistrySeam& windows, WindowActionsSeam& actions, int32_t pid) {
    std::vector<const LiveWindow*> candidates;
    if (const auto it = windows.windowsByPID().find(pid); it != windows.windowsByPID().end())
        for (const auto& w : it->second)
            if (w.record.isActionable) candidates.push_back(&w);
    if (candidates.empty()) {
        actions.activateApp(pid);
        return;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const LiveWindow* a, const LiveWindow* b) { return a->zOrder < b->zOrder; });
    // The lowest zOrder is frontmost: with 2 minimized and 5 and 9 open, 5 is activated; with all
    // three minimized, 2 is.
    const auto open = std::find_if(candidates.begin(), candidates.end(),
                                   [](const LiveWindow* w) { return !w->record.minimized; });
    actions.activate((open != candidates.end() ? *open : candidates.front())->record.id);
}

}  // namespace tamsel::TaskManagerHooks
