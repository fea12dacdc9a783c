#pragma once

#include "platform/Kernel.h"

namespace tamsel::host {

// This Linux machine's kernel seen through /proc, getifaddrs and kill(2): the processes, the
// processors' ticks, memory, the packet-level interface counters and the whole disks. Linux
// has no memory-pressure level, so that read always fails. The timebase is one nanosecond.
// Holds only what the machine fixes at boot, so any thread may use it.
class ProcKernel final : public platform::Kernel {
public:
    ProcKernel();

    int listAllPIDs(std::span<int32_t> buffer) override;
    std::optional<platform::ProcBSDInfo> bsdInfo(int32_t pid) override;
    std::optional<platform::RUsageInfo> rusage(int32_t pid) override;
    int pidPath(int32_t pid, std::span<char> buffer) override;
    int pidName(int32_t pid, std::span<char> buffer) override;
    std::optional<std::vector<platform::ProcessorLoad>> processorLoad() override;
    std::optional<platform::VMStatistics64> vmStatistics64() override;
    uint64_t pageSize() override;
    std::optional<int32_t> sysctlInt32(const std::string& name) override;
    std::optional<std::vector<platform::InterfaceAddress>> interfaceAddresses() override;
    std::optional<std::vector<platform::BlockStorageDriver>> blockStorageDrivers() override;
    uint64_t physicalMemory() override;
    platform::MachTimebase timebase() override { return {1, 1}; }
    uint64_t uptimeNanoseconds() override;
    int kill(int32_t pid, int signal) override;
    std::optional<std::string> loginName(uint32_t uid) override;

private:
    double bootTime_ = 0;  // seconds since 1970
    uint64_t ticksPerSecond_ = 100;
    uint64_t pageSize_ = 4096;
};

}  // namespace tamsel::host
