#pragma once

#include <cstdio>
#include <string>

#include "platform/SystemLog.h"

namespace tamsel::host {

// This machine's system log for a desktop program: its standard error, which the session's
// journal keeps.
class StderrSystemLog final : public platform::SystemLog {
public:
    void write(std::string_view message) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
};

}  // namespace tamsel::host
