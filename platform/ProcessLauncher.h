#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tamsel::platform {

struct LaunchResult {
    std::optional<int> pid;  // set when the process started
    std::string error;       // why it did not

    bool ok() const { return pid.has_value(); }
};

// Starts other programs, detached. Arguments are passed as a vector, never as shell text, so
// no outside input can change what runs.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual LaunchResult launch(const std::string& executable, const std::vector<std::string>& arguments) = 0;
};

}  // namespace tamsel::platform
