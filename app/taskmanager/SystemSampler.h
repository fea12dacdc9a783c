#pragma once

#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "app/taskmanager/SystemSnapshot.h"

namespace tamsel {

namespace platform {
class Kernel;
}

// Reads the machine's processes and counters from the kernel. Every reader degrades to an
// empty or zero value and never reports an error. Runs on its caller's background queue; the
// timebase is read once, on first use, from whichever thread gets there first.
class SystemSampler {
public:
    explicit SystemSampler(platform::Kernel& kernel) : kernel_(kernel) {}

    // Everything at once: processes, uptime, ticks, memory, pressure, network and disk.
    SystemSnapshot snapshot(const std::vector<SampledApp>& apps);
    // Every readable process, joined with the running applications; with `identities`, each
    // one's identity goes there, in the same order.
    std::vector<ProcessSample> processes(const std::vector<SampledApp>& apps,
                                         std::vector<ProcessIdentity>* identities = nullptr);
    // Every process id once, negative ones left out.
    std::vector<int32_t> allPIDs();
    // One entry per processor, in processor order.
    std::vector<CPUTicks> cpuTicks();
    // Bytes in use; 0 when the statistics cannot be read.
    uint64_t memoryUsed();
    uint64_t memoryTotal();
    MemoryPressure memoryPressure();
    // The wired and Wi-Fi interfaces (names beginning with "en").
    std::map<std::string, InterfaceBytes> network();
    DiskBytes disk();

    // The bytes up to the first NUL (all when there is none), as UTF-8 with every invalid
    // sequence replaced by U+FFFD.
    static std::string string(std::span<const char> buffer);

private:
    // Nanoseconds per timebase tick, as numerator and denominator.
    std::pair<double, double> timebase();

    platform::Kernel& kernel_;
    std::once_flag timebaseOnce_;
    double numer_ = 1;
    double denom_ = 1;
};

}  // namespace tamsel
