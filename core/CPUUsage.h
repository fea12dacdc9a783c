#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/ProcessSample.h"

namespace tamsel {

// A process's CPU use from two readings of its CPU time.
namespace CPUUsage {

// Percent of the whole machine (0 to 100), or with `perCore` percent of one processor
// (0 to cores x 100). None when a reading is missing or no time passed.
std::optional<double> percent(std::optional<uint64_t> previous, std::optional<uint64_t> current, uint64_t elapsedNs,
                              int cores, bool perCore);

// Percentages by process id for the processes present in both samples.
std::unordered_map<int32_t, double> perProcess(const std::vector<ProcessSample>& samples,
                                               const std::unordered_map<int32_t, uint64_t>& previous,
                                               uint64_t elapsedNs, int cores, bool perCore);

}  // namespace CPUUsage

}  // namespace tamsel
