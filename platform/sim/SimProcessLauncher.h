#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/ProcessLauncher.h"

namespace tamsel::sim {

// Records every launch while `recording`; never starts a real process. Launches of a failing executable fail.
class SimProcessLauncher final : public platform::ProcessLauncher {
public:
    struct Launch {
        std::string executable;
        std::vector<std::string> arguments;
        bool started = false;
    };

    platform::LaunchResult launch(const std::string& executable, const std::vector<std::string>& arguments) override {
        const bool fails = failing.count(executable) > 0;
        if (recording) launches.push_back({executable, arguments, !fails});
        if (fails) return {std::nullopt, "The file “" + executable + "” couldn’t be opened."};
        return {nextPid++, {}};
    }

    std::set<std::string> failing;
    bool recording = false;
    std::vector<Launch> launches;
    int nextPid = 20000;
};

}  // namespace tamsel::sim
