/*
 * Answers lookups over the tracked windows by walking `windowsByPID` anew on each call, so results
 * follow the last read. Windows and records are returned as copies, which stay valid after the
 * registry changes.
 */
#include "app/shell/TrackingSeam.h"

namespace tamsel {

std::vector<LiveWindow> WindowRegistrySeam::allWindows() const {
    std::vector<LiveWindow> all;
    for (const auto& [pid, windows] : windowsByPID()) all.insert(all.end(), windows.begin(), windows.end());
    return all;
}

std::vector<WindowRecord> WindowRegistrySeam::records(bool currentSpaceOnly) const {
    std::vector<WindowRecord> result;
    forEachWindow([&](const LiveWindow& window) {
        if (!currentSpaceOnly || window.onCurrentSpace) result.push_back(window.record);
    });
    return result;
}

// A linear search over all processes, as the map is keyed by process and not by window id.
std::optional<LiveWindow> WindowRegistrySeam::window(const std::string& id) const {
    for (const auto& [pid, windows] : windowsByPID())
        for (const LiveWindow& window : windows)
            if (window.record.id == id) return window;
    return std::nullopt;
}

std::optional<std::string> WindowRegistrySeam::windowID(int32_t pid, const platform::AXUIElement& element) const {
    const auto it = windowsByPID().find(pid);
    if (it == windowsByPID().end()) return std::nullopt;
    // Only this process's windows are compared, by element equality.
    for (const LiveWindow& window : it->second)
        if (window.element == element) return window.record.id;
    return std::nullopt;
}

}  // namespace tamsel
