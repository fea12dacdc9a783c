#pragma once

#include "platform/ProcessLauncher.h"

namespace tamsel::host {

// Starts detached processes of this machine with an argument vector.
class QtProcessLauncher final : public platform::ProcessLauncher {
public:
    platform::LaunchResult launch(const std::string& executable, const std::vector<std::string>& arguments) override;
};

}  // namespace tamsel::host
