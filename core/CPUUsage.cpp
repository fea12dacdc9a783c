/*
 * Turns two readings of a process's CPU time and the wall time between them into a percentage.
 * perProcess pairs each current sample with the earlier reading of the same pid, and percent does
 * the arithmetic and the capping.
 */
#include "core/CPUUsage.h"

#include <algorithm>

namespace tamsel::CPUUsage {

std::optional<double> percent(std::optional<uint64_t> previous, std::optional<uint64_t> current, uint64_t elapsedNs,
                              int cores, bool perCore) {
    if (!previous || !current || elapsedNs == 0) return std::nullopt;
    // Less time than before means the pid now belongs to another process.
    if (*current < *previous) return 0.0;
    // With 4 cores, 3 s of CPU time in 2 s gives a share of 150: returned as 150 with `perCore`,
    // as 37.5 without.
    const double share = static_cast<double>(*current - *previous) / static_cast<double>(elapsedNs) * 100.0;
    const int n = std::max(cores, 1);
    // Counters read at slightly different moments can overshoot the wall time; cap them.
    if (perCore) return std::clamp(share, 0.0, n * 100.0);
    return std::clamp(share / n, 0.0, 100.0);
}

std::unordered_map<int32_t, double> perProcess(const std::vector<ProcessSample>& samples,
                                               const std::unordered_map<int32_t, uint64_t>& previous,
                                               uint64_t elapsedNs, int cores, bool perCore) {
    std::unordered_map<int32_t, double> result;
    if (previous.empty() || elapsedNs == 0) return result;
    result.reserve(samples.size());
    for (const auto& sample : samples) {
        if (!sample.cpuTimeNs) continue;
        const auto before = previous.find(sample.pid);
        // A process with no earlier reading is left out of the result, not reported as 0.
        if (before == previous.end()) continue;
        if (const auto value = percent(before->second, sample.cpuTimeNs, elapsedNs, cores, perCore)) {
            result[sample.pid] = *value;
        }
    }
    return result;
}

}  // namespace tamsel::CPUUsage
