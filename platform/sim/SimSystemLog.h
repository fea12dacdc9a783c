#pragma once

#include <string>
#include <vector>

#include "platform/SystemLog.h"

namespace tamsel::sim {

class SimSystemLog final : public platform::SystemLog {
public:
    void write(std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

}  // namespace tamsel::sim
