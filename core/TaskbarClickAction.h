#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamsel {

// What a left click on a taskbar button does. Make values with the factories; each case
// carries only its own payload and leaves the other fields empty, so equality compares the
// case and its payload.
struct TaskbarClickAction {
    enum class Kind { launch, activateApp, hideApp, focusWindow, minimizeWindow, restoreWindow, showWindowList };

    Kind kind = Kind::showWindowList;
    // launch
    std::optional<std::string> bundleID;
    std::optional<std::string> path;
    // activateApp, hideApp
    int32_t processID = 0;
    // focusWindow, minimizeWindow, restoreWindow: a `WindowRecord` id
    std::string windowID;

    static TaskbarClickAction launch(std::optional<std::string> bundleID, std::optional<std::string> path);
    static TaskbarClickAction activateApp(int32_t processID);
    static TaskbarClickAction hideApp(int32_t processID);
    static TaskbarClickAction focusWindow(std::string windowID);
    static TaskbarClickAction minimizeWindow(std::string windowID);
    static TaskbarClickAction restoreWindow(std::string windowID);
    static TaskbarClickAction showWindowList();

    friend bool operator==(const TaskbarClickAction&, const TaskbarClickAction&) = default;
};

}  // namespace tamsel
