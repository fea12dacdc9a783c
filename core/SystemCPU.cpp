/*
 * Turns two samples of running tick counters into busy shares by comparing how far busy and total
 * ticks advanced. Cores are paired by position, so both samples must list them in the same order.
 */
#include "core/SystemCPU.h"

#include <cstddef>

#include "core/CounterDelta.h"

namespace tamsel::SystemCPU {

std::pair<double, std::vector<double>> usage(const std::vector<CPUTicks>& previous,
                                             const std::vector<CPUTicks>& current) {
    // A processor count that changed between samples (or none read) pairs nothing up.
    if (previous.size() != current.size() || current.empty()) return {0.0, {}};
    const auto busy = [](const CPUTicks& t) { return t.user + t.system + t.nice; };
    std::vector<double> perCore;
    perCore.reserve(current.size());
    uint64_t busySum = 0;
    uint64_t totalSum = 0;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const uint64_t busyDelta = CounterDelta::clamped(busy(previous[i]), busy(current[i]));
        const uint64_t totalDelta =
            CounterDelta::clamped(busy(previous[i]) + previous[i].idle, busy(current[i]) + current[i].idle);
        // No ticks between the samples reads as idle rather than dividing by zero.
        perCore.push_back(totalDelta == 0 ? 0.0 : static_cast<double>(busyDelta) / static_cast<double>(totalDelta));
        busySum += busyDelta;
        totalSum += totalDelta;
    }
    // Dividing the sums gives weight to cores with more ticks: 90 of 100 and 10 of 300 make 0.25,
    // not the average of the two shares.
    const double total = totalSum == 0 ? 0.0 : static_cast<double>(busySum) / static_cast<double>(totalSum);
    return {total, std::move(perCore)};
}

}  // namespace tamsel::SystemCPU
