#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamsel {

// One process as the system sampler read it.
struct ProcessSample {
    int32_t pid = 0;
    int32_t parentPID = 0;
    std::string name;
    std::optional<std::string> path;      // executable; absent when it cannot be read
    uint32_t uid = 0;
    std::optional<uint64_t> cpuTimeNs;    // user plus system; absent when usage cannot be read
    std::optional<uint64_t> memoryBytes;  // physical footprint; absent with the CPU time
    bool isApp = false;                   // a running application with a regular policy
    std::optional<std::string> bundleID;
    std::optional<std::string> bundlePath;

    friend bool operator==(const ProcessSample&, const ProcessSample&) = default;
};

}  // namespace tamsel
