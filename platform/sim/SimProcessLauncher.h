#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ProcessLauncher.h"

namespace tamsel::sim {

// Records every launch while `recording`; never starts a real process. Launches of a failing
// executable fail. A system tool of the simulated Mac (`tools`, by executable path) does its
// work when it starts.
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
        const int pid = nextPid++;
        if (const auto tool = tools.find(executable); tool != tools.end() && tool->second) tool->second(arguments);
        return {pid, {}};
    }

    std::set<std::string> failing;
    std::map<std::string, std::function<void(const std::vector<std::string>&)>> tools;
    bool recording = false;
    std::vector<Launch> launches;
    int nextPid = 20000;
};

}  // namespace tamsel::sim
