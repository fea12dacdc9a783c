#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/WindowRecord.h"

namespace tamsel {

// The value behind one taskbar button: a running application with its windows on the bar,
// one window, or a launcher.
struct TaskbarItem {
    enum class Kind { app, window, launcher };

    std::string id;
    Kind kind = Kind::app;
    std::string appKey;
    std::optional<std::string> bundleID;
    std::optional<int32_t> processID;
    std::string appName;
    std::optional<std::string> appPath;
    std::string title;
    std::vector<WindowRecord> windows;
    bool isPinned = false;
    bool isRunning = false;
    bool isActive = false;

    // All twelve fields; the bars compare each rebuilt list with the previous one by it.
    friend bool operator==(const TaskbarItem&, const TaskbarItem&) = default;

    bool isLauncher() const { return kind == Kind::launcher; }

    // "app:" + application key: the id of an application's button and its order key.
    static std::string appItemID(std::string_view appKey);
    // "win:" + window id.
    static std::string windowItemID(std::string_view windowID);
    // "ql:" + bundle identifier: a quick-launch button.
    static std::string launcherItemID(std::string_view bundleID);
};

}  // namespace tamsel
