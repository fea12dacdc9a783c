#pragma once

#include <string>
#include <vector>

#include "platform/SystemLog.h"

namespace tamsel::sim {

// Keeps what is written while `recording`.
class SimSystemLog final : public platform::SystemLog {
public:
    void write(std::string_view message) override {
        if (recording) lines.emplace_back(message);
    }
    bool recording = false;
    std::vector<std::string> lines;
};

}  // namespace tamsel::sim
