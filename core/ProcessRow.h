#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/ProcessKind.h"

namespace tamsel {

// How far the Task Manager may go in ending a process: `normal` ends it without asking, `warn`
// asks first, `blocked` never ends it.
enum class ProcessProtection { normal, warn, blocked };

// One line of the Task Manager's list; on the Apps tab it stands for an application and the
// helper processes folded into it.
struct ProcessRow {
    int32_t pid = 0;
    std::string name;
    std::optional<std::string> path;
    std::optional<std::string> bundleID;
    uint32_t uid = 0;
    ProcessKind kind = ProcessKind::background;
    std::optional<double> cpu;            // percent of the whole machine, 0 to 100
    std::optional<uint64_t> memoryBytes;
    int helperCount = 0;
    ProcessProtection protection = ProcessProtection::normal;

    friend bool operator==(const ProcessRow&, const ProcessRow&) = default;
};

}  // namespace tamsel
