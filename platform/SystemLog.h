#pragma once

#include <string_view>

namespace tamsel::platform {

// The system log. Only the diagnostics centre writes to it.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(std::string_view message) = 0;
};

}  // namespace tamsel::platform
