/*
 * Chooses what a click on a taskbar item does and computes the focus flags that choice reads.
 * action takes isActive and isFocused as they stand in the item, so they must be brought up to
 * date with markingFocus first. The functions change nothing they are given; they return an action
 * or a copy.
 */
#include "core/ClickPolicy.h"

#include <algorithm>

namespace tamsel::ClickPolicy {

TaskbarClickAction action(const TaskbarItem& item, bool activeClickMinimizes) {
    // Past this check processID holds a value, which the dereferences for windowless items below
    // rely on.
    if (item.kind == TaskbarItem::Kind::launcher || !item.isRunning || !item.processID)
        return TaskbarClickAction::launch(item.bundleID, item.appPath);

    if (item.windows.size() == 1) {
        const WindowRecord& w = item.windows.front();
        // Tested before focus, so a minimized window still flagged as focused is restored.
        if (w.minimized) return TaskbarClickAction::restoreWindow(w.id);
        if (activeClickMinimizes && item.isActive && w.isFocused) return TaskbarClickAction::minimizeWindow(w.id);
        return TaskbarClickAction::focusWindow(w.id);
    }
    if (item.windows.size() >= 2) return TaskbarClickAction::showWindowList();
    if (activeClickMinimizes && item.isActive) return TaskbarClickAction::hideApp(*item.processID);
    return TaskbarClickAction::activateApp(*item.processID);
}

TaskbarItem markingFocus(const TaskbarItem& item, std::optional<int32_t> frontPID,
                         const std::optional<std::string>& focusedWindowID) {
    if (!item.processID) return item;
    TaskbarItem marked = item;
    const bool frontmost = frontPID && *frontPID == *item.processID;
    if (focusedWindowID)
        for (WindowRecord& w : marked.windows) w.isFocused = w.id == *focusedWindowID;

    // Runs after the loop above because the window case reads the flag just set. Of two window
    // buttons of the frontmost application, the one whose window has the focus becomes active.
    switch (marked.kind) {
        case TaskbarItem::Kind::app: marked.isActive = frontmost; break;
        case TaskbarItem::Kind::window:
            marked.isActive = frontmost && !marked.windows.empty() && marked.windows.front().isFocused;
            break;
        case TaskbarItem::Kind::launcher: marked.isActive = false; break;
    }
    return marked;
}

std::optional<WindowRecord> primaryWindow(const TaskbarItem& item) {
    const auto& windows = item.windows;
    auto found = std::find_if(windows.begin(), windows.end(),
                              [](const WindowRecord& w) { return w.isFocused && !w.minimized; });
    if (found == windows.end())
        found = std::find_if(windows.begin(), windows.end(), [](const WindowRecord& w) { return !w.minimized; });
    if (found != windows.end()) return *found;
    // Reached when every window is minimized.
    if (!windows.empty()) return windows.front();
    return std::nullopt;
}

}  // namespace tamsel::ClickPolicy

