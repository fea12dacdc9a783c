/*
 * Turns raw process samples into the filtered and ordered rows of the process list. rows() makes
 * one row per sample or, when grouped, asks owners() which application each process belongs to and
 * sums usage into that application's row. It then drops rows that do not match the query and
 * passes the rest to sorted(), which orders them with compare(). Nothing is kept between calls, so
 * the CPU rates have to come from the caller.
 */
#include "core/ProcessTable.h"

#include <algorithm>
#include <string>

#include "core/Text.h"

namespace tamsel::ProcessTable {

namespace {

// Parent chains are followed this far at most, so a corrupt or cyclic sample cannot hang the walk.
constexpr int maxParentSteps = 16;

// Sums for one application. The two flags keep "no process had a value" apart from a real total of
// zero, so the row can show an absent value and sort last.
struct OwnerTotals {
    double cpu = 0;
    bool hasCPU = false;
    uint64_t memoryBytes = 0;
    bool hasMemory = false;
    int helperCount = 0;
};

// Expects a query that is already lowercased, as rows() passes it. The name matches on any part
// but the pid only as a whole: "12" finds pid 12, and pid 123 only if its name contains "12".
bool matchesQuery(const ProcessRow& row, const std::string& query) {
    return Text::lowercased(row.name).find(query) != std::string::npos || std::to_string(row.pid) == query;
}

// Names in the user's order; equal names by pid so that the order is the same in every sample.
bool nameBefore(const ProcessRow& a, const ProcessRow& b) {
    const int byName = Text::localizedCaseInsensitiveCompare(a.name, b.name);
    if (byName != 0) return byName < 0;
    return a.pid < b.pid;
}

// Rows without a value go last in both directions; equal values fall back to the name order,
// ascending whatever the direction.
template <class T>
bool valueBefore(const std::optional<T>& a, const std::optional<T>& b, const ProcessRow& ra, const ProcessRow& rb,
                 bool ascending) {
    if (a.has_value() != b.has_value()) return a.has_value();
    if (a && *a != *b) return ascending ? *a < *b : *b < *a;
    return nameBefore(ra, rb);
}

}  // namespace

// The strictest tests come first, so a process that meets several gets the strongest protection:
// launchd running as uid 0 is blocked, not merely warned about. Names are compared exactly,
// including case.
ProcessProtection protection(const ProcessSample& sample, int32_t ownPID) {
    static constexpr std::string_view essential[] = {"kernel_task", "launchd", "WindowServer", "loginwindow"};
    static constexpr std::string_view userFacing[] = {"Finder", "Dock", "SystemUIServer", "ControlCenter"};
    const auto named = [&](const auto& names) {
        return std::find(std::begin(names), std::end(names), sample.name) != std::end(names);
    };
    if (sample.pid < 2 || sample.pid == ownPID) return ProcessProtection::blocked;
    if (named(essential)) return ProcessProtection::blocked;
    if (sample.uid == 0) return ProcessProtection::warn;
    if (named(userFacing)) return ProcessProtection::warn;
    return ProcessProtection::normal;
}

std::unordered_map<int32_t, int32_t> owners(const std::vector<ProcessSample>& samples) {
    std::unordered_map<int32_t, const ProcessSample*> byPID;
    byPID.reserve(samples.size());
    // The first sample wins when a pid occurs twice. The map holds pointers into `samples`, so it
    // must not outlive that vector.
    for (const auto& sample : samples) byPID.try_emplace(sample.pid, &sample);

    // Bundle folders of the applications, each ending in "/" so that "/Applications/Mail.app"
    // does not claim "/Applications/Mail.app Helper/...".
    struct Bundle { int32_t pid; std::string folder; };
    std::vector<Bundle> bundles;
    for (const auto& sample : samples) {
        // An empty bundle path would become "/" and claim every process on the machine.
        if (!sample.isApp || !sample.bundlePath || sample.bundlePath->empty()) continue;
        std::string folder = *sample.bundlePath;
        if (!folder.ends_with('/')) folder.push_back('/');
        bundles.push_back({sample.pid, std::move(folder)});
    }

    std::unordered_map<int32_t, int32_t> result;
    result.reserve(samples.size());
    for (const auto& sample : samples) {
        if (sample.isApp) {
            result[sample.pid] = sample.pid;
            continue;
        }
        // The nearest application up the parent chain wins. For a process whose parent is 400, a
        // plain child of application 300, the first step moves from 400 to 300 and the second
        // finds the application, so the owner is 300.
        std::optional<int32_t> owner;
        int32_t parent = sample.parentPID;
        // Pids 0 and 1 are the kernel and launchd: reaching them means no application started it.
        for (int step = 0; step < maxParentSteps && parent >= 2; ++step) {
            const auto found = byPID.find(parent);
            // A parent that is not in the sample ends the walk; the path test below may still find
            // an owner.
            if (found == byPID.end()) break;
            if (found->second->isApp) {
                owner = found->second->pid;
                break;
            }
            parent = found->second->parentPID;
        }
        // Catches processes whose parent chain leads to no application, such as a helper started
        // by launchd. The first bundle in sample order whose folder contains the executable
        // becomes the owner, so "/Applications/Mail.app/Contents/x" goes to Mail.
        if (!owner && sample.path) {
            for (const auto& bundle : bundles) {
                if (sample.path->starts_with(bundle.folder)) {
                    owner = bundle.pid;
                    break;
                }
            }
        }
        if (owner) result[sample.pid] = *owner;
    }
    return result;
}

std::vector<ProcessRow> rows(const std::vector<ProcessSample>& samples, const std::unordered_map<int32_t, double>& cpu,
                             bool grouped, std::string_view query, const ProcessSort& sort, int32_t ownPID) {
    const auto cpuOf = [&](int32_t pid) -> std::optional<double> {
        const auto found = cpu.find(pid);
        if (found == cpu.end()) return std::nullopt;
        return found->second;
    };

    std::vector<ProcessRow> result;
    if (!grouped) {
        result.reserve(samples.size());
        for (const auto& sample : samples) {
            // The values are given by position and must follow the field order of ProcessRow, here
            // and in the grouped branch.
            result.push_back({sample.pid, sample.name, sample.path, sample.bundleID, sample.uid, processKind(sample),
                              cpuOf(sample.pid), sample.memoryBytes, 0, protection(sample, ownPID)});
        }
    } else {
        const auto ownerOf = owners(samples);
        std::unordered_map<int32_t, OwnerTotals> totals;
        // All totals are summed before any row is built, because a helper may come before its
        // application in the samples. An application at 3.0 percent with one helper at 1.5 and
        // another without a rate gets 4.5 and a helper count of 2.
        for (const auto& sample : samples) {
            const auto owner = ownerOf.find(sample.pid);
            // Processes that no application owns do not appear in the grouped list.
            if (owner == ownerOf.end()) continue;
            auto& total = totals[owner->second];
            if (const auto value = cpuOf(sample.pid)) {
                total.cpu += *value;
                total.hasCPU = true;
            }
            if (sample.memoryBytes) {
                total.memoryBytes += *sample.memoryBytes;
                total.hasMemory = true;
            }
            if (owner->second != sample.pid) ++total.helperCount;
        }
        for (const auto& sample : samples) {
            if (!sample.isApp) continue;
            const OwnerTotals total = totals[sample.pid];
            result.push_back({sample.pid, sample.name, sample.bundlePath ? sample.bundlePath : sample.path,
                              sample.bundleID, sample.uid, ProcessKind::app,
                              total.hasCPU ? std::optional<double>(total.cpu) : std::nullopt,
                              total.hasMemory ? std::optional<uint64_t>(total.memoryBytes) : std::nullopt,
                              total.helperCount, protection(sample, ownPID)});
        }
    }

    // The filter works on finished rows, so in the grouped list a helper's name or pid does not
    // find its application. An empty query keeps every row.
    const std::string needle = Text::lowercased(Text::trimmingSpaces(query));
    if (!needle.empty()) {
        std::erase_if(result, [&](const ProcessRow& row) { return !matchesQuery(row, needle); });
    }
    return sorted(std::move(result), sort);
}

bool compare(const ProcessRow& a, const ProcessRow& b, const ProcessSort& sort) {
    switch (sort.key) {
        // Descending order swaps the operands instead of negating the test: a negated test would
        // put two equal rows before each other, which breaks the strict ordering that
        // std::stable_sort requires.
        case ProcessSortKey::pid: return sort.ascending ? a.pid < b.pid : b.pid < a.pid;
        case ProcessSortKey::name: return sort.ascending ? nameBefore(a, b) : nameBefore(b, a);
        case ProcessSortKey::cpu: return valueBefore(a.cpu, b.cpu, a, b, sort.ascending);
        case ProcessSortKey::memory: return valueBefore(a.memoryBytes, b.memoryBytes, a, b, sort.ascending);
    }
    return false;
}

std::vector<ProcessRow> sorted(std::vector<ProcessRow> rows, const ProcessSort& sort) {
    // compare() falls back to the pid, so only rows with the same pid can tie; the stable sort
    // keeps those in their incoming order.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const ProcessRow& a, const ProcessRow& b) { return compare(a, b, sort); });
    return rows;
}

}  // namespace tamsel::ProcessTable
