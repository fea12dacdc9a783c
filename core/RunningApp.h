#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamsel {

// One running application process, as the running-application registry last saw it.
struct RunningApp {
    int32_t processID = 0;
    std::optional<std::string> bundleID;
    std::string name;
    std::optional<std::string> bundlePath;
    bool isActive = false;
    bool isHidden = false;

    // The key that groups processes into one application: the bundle identifier, or
    // "pid:<process id>" for a process without one.
    std::string appKey() const;

    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

}  // namespace tamsel
