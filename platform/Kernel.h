#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Date.h"
#include "platform/PropertyValue.h"

namespace tamsel::platform {

// The kernel's record of a process (the BSD information flavour).
struct ProcBSDInfo {
    int32_t parentPID = 0;
    uint32_t uid = 0;
    Date startTime;
    std::string name;  // the short command name the kernel keeps with it (pbi_comm)
};

// A process's resource usage (the fourth version of the record).
struct RUsageInfo {
    uint64_t userTime = 0;    // ticks of the timebase
    uint64_t systemTime = 0;  // ticks of the timebase
    uint64_t physFootprint = 0;  // bytes
};

// The ratio that turns timebase ticks into nanoseconds.
struct MachTimebase {
    uint32_t numer = 1;
    uint32_t denom = 1;
};

// One processor's tick counters since boot, 32 bits each, in the kernel's state order.
struct ProcessorLoad {
    uint32_t user = 0;
    uint32_t system = 0;
    uint32_t idle = 0;
    uint32_t nice = 0;
};

// The 64-bit virtual-memory statistics the program reads, in pages.
struct VMStatistics64 {
    uint64_t internalPages = 0;
    uint64_t purgeablePages = 0;
    uint64_t wiredPages = 0;
    uint64_t compressorPages = 0;
};

// An interface's statistics record: the kernel keeps its byte counters in 32 bits.
struct InterfaceData {
    uint32_t inputBytes = 0;
    uint32_t outputBytes = 0;
};

// One entry of the interface address list; an interface has one entry per address family.
struct InterfaceAddress {
    static constexpr int linkFamily = 18;  // link-level addresses, the entry with statistics

    std::string name;
    std::optional<int> family;          // absent: the entry has no address
    std::optional<InterfaceData> data;  // only link-level entries carry one
};

// A block-storage driver with its "Statistics" registry property, absent when it has none.
struct BlockStorageDriver {
    std::optional<PropertyValue> statistics;
};

// Process information, host statistics, network and disk counters, and signals. Every read may
// be called from any thread and fails as the kernel does: with nothing, never with an error.
class Kernel {
public:
    // The integer that holds the memory-pressure level.
    static constexpr const char* pressureLevelName = "kern.memorystatus_vm_pressure_level";

    virtual ~Kernel() = default;

    // Every process id. With an empty buffer: how many there are now. Otherwise fills the
    // buffer and answers how many it wrote; fewer than 1 means failure.
    virtual int listAllPIDs(std::span<int32_t> buffer) = 0;
    // Nothing when the process is gone or cannot be read.
    virtual std::optional<ProcBSDInfo> bsdInfo(int32_t pid) = 0;
    // Nothing when refused, as for another user's process.
    virtual std::optional<RUsageInfo> rusage(int32_t pid) = 0;
    // The executable's path and the short name, as bytes into the buffer, with how many were
    // written (fewer than 1: none). Neither promises valid UTF-8.
    virtual int pidPath(int32_t pid, std::span<char> buffer) = 0;
    virtual int pidName(int32_t pid, std::span<char> buffer) = 0;

    // One entry per processor; nothing when the read fails.
    virtual std::optional<std::vector<ProcessorLoad>> processorLoad() = 0;
    virtual std::optional<VMStatistics64> vmStatistics64() = 0;
    virtual uint64_t pageSize() = 0;
    // A named 32-bit integer of the kernel (`pressureLevelName`); nothing when
    // there is no such name or it cannot be read.
    virtual std::optional<int32_t> sysctlInt32(const std::string& name) = 0;
    // Nothing when the list cannot be read.
    virtual std::optional<std::vector<InterfaceAddress>> interfaceAddresses() = 0;
    // Nothing when the drivers cannot be listed.
    virtual std::optional<std::vector<BlockStorageDriver>> blockStorageDrivers() = 0;

    virtual uint64_t physicalMemory() = 0;
    virtual MachTimebase timebase() = 0;
    // Nanoseconds since boot, not counting sleep.
    virtual uint64_t uptimeNanoseconds() = 0;

    // Sends a signal (0 only asks whether the process exists): 0, EPERM or ESRCH.
    virtual int kill(int32_t pid, int signal) = 0;
    // The login name of a user id; nothing when the user database has no name for it.
    virtual std::optional<std::string> loginName(uint32_t uid) = 0;
};

}  // namespace tamsel::platform
