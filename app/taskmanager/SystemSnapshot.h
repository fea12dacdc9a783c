#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/MemoryPressure.h"
#include "core/ProcessSample.h"
#include "core/SystemCPU.h"

namespace tamsel {

namespace platform {
class RunningApplication;
}

// One running application as the workspace reports it, collected on the main thread.
struct SampledApp {
    int32_t pid = 0;
    // Its localized name, else its bundle's file name without the extension, else empty.
    std::string name;
    std::optional<std::string> bundleID;
    std::optional<std::string> bundlePath;
    bool isRegular = false;

    static SampledApp from(const platform::RunningApplication& app);
    friend bool operator==(const SampledApp&, const SampledApp&) = default;
};

// Cumulative bytes of one network interface, from the kernel's 32-bit counters.
struct InterfaceBytes {
    uint64_t received = 0;
    uint64_t sent = 0;
    friend bool operator==(const InterfaceBytes&, const InterfaceBytes&) = default;
};

// Cumulative bytes of all block-storage drivers.
struct DiskBytes {
    uint64_t read = 0;
    uint64_t written = 0;
    friend bool operator==(const DiskBytes&, const DiskBytes&) = default;
};

// What tells a process apart from a later one given the same pid: its start time and the
// short name of its kernel record.
struct ProcessIdentity {
    Date startTime;
    std::string name;
    friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

// One sample of the whole machine.
struct SystemSnapshot {
    std::vector<ProcessSample> processes;
    std::vector<ProcessIdentity> identities;  // one per process, in the same order
    uint64_t at = 0;  // nanoseconds of uptime, read after the processes
    std::vector<CPUTicks> cpuTicks;
    uint64_t memoryUsed = 0;
    uint64_t memoryTotal = 0;
    MemoryPressure pressure = MemoryPressure::normal;
    std::map<std::string, InterfaceBytes> network;
    DiskBytes disk;
};

}  // namespace tamsel
