#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ProcessRow.h"
#include "core/ProcessSample.h"
#include "core/ProcessSort.h"

namespace tamsel {

// Turns one sample of the machine's processes into the Task Manager's rows.
namespace ProcessTable {

ProcessProtection protection(const ProcessSample& sample, int32_t ownPID);

// Process id -> process id of the application that owns it. An application owns itself;
// processes that belong to no application have no entry.
std::unordered_map<int32_t, int32_t> owners(const std::vector<ProcessSample>& samples);

// `cpu` holds percentages by process id; a process without an entry has no rate. With
// `grouped` on, each application gets one row that sums its helper processes.
std::vector<ProcessRow> rows(const std::vector<ProcessSample>& samples, const std::unordered_map<int32_t, double>& cpu,
                             bool grouped, std::string_view query, const ProcessSort& sort, int32_t ownPID);

// Whether `a` goes before `b`.
bool compare(const ProcessRow& a, const ProcessRow& b, const ProcessSort& sort);
std::vector<ProcessRow> sorted(std::vector<ProcessRow> rows, const ProcessSort& sort);

}  // namespace ProcessTable

}  // namespace tamsel
