#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tamsel {

// Tick counters of one processor since boot.
struct CPUTicks {
    uint64_t user = 0;
    uint64_t system = 0;
    uint64_t idle = 0;
    uint64_t nice = 0;

    friend bool operator==(const CPUTicks&, const CPUTicks&) = default;
};

namespace SystemCPU {

// Busy share of the whole machine (weighted by ticks) and of each processor, 0 to 1, between
// two samples of the per-processor ticks.
std::pair<double, std::vector<double>> usage(const std::vector<CPUTicks>& previous,
                                             const std::vector<CPUTicks>& current);

}  // namespace SystemCPU

}  // namespace tamsel
