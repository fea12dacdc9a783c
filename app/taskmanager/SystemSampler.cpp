/*
 * Collects the process list and the machine's counters through the kernel interface. `snapshot`
 * runs the readers one after another; `processes` is the largest of them, taking the ids from
 * `allPIDs`, querying each one and joining it with the running applications by process id.
 * Processor ticks and the network and disk byte counts are running totals, so a rate needs two
 * snapshots and the time between their `at` values. Apart from the timebase, no reading is kept
 * between calls.
 */
#include "app/taskmanager/SystemSampler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/MemoryUsage.h"
#include "core/Text.h"
#include "platform/Kernel.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

constexpr size_t extraPIDs = 64;  // room for processes started between the two calls
constexpr size_t pathBufferSize = 4096;
constexpr size_t nameBufferSize = 256;

// A missing or non-integer property counts as 0, and so does a negative one, which would become a
// huge number when made unsigned.
uint64_t unsignedValue(const platform::PropertyValue* value) {
    if (!value) return 0;
    if (const auto i = value->asInteger()) return *i > 0 ? static_cast<uint64_t>(*i) : 0;
    return 0;
}

}  // namespace

SampledApp SampledApp::from(const platform::RunningApplication& app) {
    SampledApp result;
    result.pid = app.processIdentifier();
    result.bundleID = app.bundleIdentifier();
    result.bundlePath = app.bundlePath();
    if (const auto name = app.localizedName()) {
        result.name = *name;
    } else if (result.bundlePath) {
        std::string file = Text::lastPathComponent(*result.bundlePath);
        // Only the last extension goes: "Tool.app" becomes "Tool" and "A.B.app" becomes "A.B". A
        // leading dot stays, or ".hidden" would end up empty.
        if (const auto dot = file.rfind('.'); dot != std::string::npos && dot > 0) file.resize(dot);
        result.name = file;
    }
    result.isRegular = app.activationPolicy() == platform::ActivationPolicy::regular;
    return result;
}

std::string SystemSampler::string(std::span<const char> buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    const std::string_view bytes(buffer.data(), static_cast<size_t>(end - buffer.begin()));
    // ASCII is valid UTF-8 already, so the usual path or name skips the decoding and re-encoding.
    if (Text::isASCII(bytes)) return std::string(bytes);
    return Text::utf8(Text::codePoints(bytes));
}

std::pair<double, double> SystemSampler::timebase() {
    // Threads arriving together wait here until both fields are written, so none of them sees a
    // numerator without its denominator.
    std::call_once(timebaseOnce_, [this] {
        const auto t = kernel_.timebase();
        // A denominator of 0 leaves the ratio at 1 / 1, which keeps the division in `processes`
        // valid.
        if (t.denom != 0) {
            numer_ = t.numer;
            denom_ = t.denom;
        }
    });
    return {numer_, denom_};
}

SystemSnapshot SystemSampler::snapshot(const std::vector<SampledApp>& apps) {
    SystemSnapshot s;
    s.processes = processes(apps, &s.identities);
    s.at = kernel_.uptimeNanoseconds();
    s.cpuTicks = cpuTicks();
    s.memoryUsed = memoryUsed();
    s.memoryTotal = memoryTotal();
    s.pressure = memoryPressure();
    s.network = network();
    s.disk = disk();
    return s;
}

// Two calls are needed: the first, with no buffer, only tells how many ids there are, and the
// second fills a buffer of that size plus some slack. Failure of either gives an empty list.
std::vector<int32_t> SystemSampler::allPIDs() {
    const int count = kernel_.listAllPIDs({});
    if (count < 1) return {};
    std::vector<int32_t> buffer(static_cast<size_t>(count) + extraPIDs, 0);
    const int read = kernel_.listAllPIDs(buffer);
    if (read < 1) return {};
    // Cuts off the unused tail, whose zeros would pass for process id 0. With 500 counted and 503
    // read, the buffer of 564 shrinks to 503; the minimum keeps a larger answer from growing it.
    buffer.resize(std::min(static_cast<size_t>(read), buffer.size()));
    std::vector<int32_t> result;
    result.reserve(buffer.size());
    std::unordered_set<int32_t> seen;
    for (const int32_t pid : buffer)
        if (pid >= 0 && seen.insert(pid).second) result.push_back(pid);
    return result;
}

std::vector<ProcessSample> SystemSampler::processes(const std::vector<SampledApp>& apps,
                                                   std::vector<ProcessIdentity>* identities) {
    std::unordered_map<int32_t, const SampledApp*> appsByPID;
    // The map points into `apps`, which outlives it here. If two entries share a process id, the
    // first one stays.
    for (const auto& app : apps) appsByPID.try_emplace(app.pid, &app);
    const auto [numer, denom] = timebase();

    const auto pids = allPIDs();
    std::vector<ProcessSample> result;
    result.reserve(pids.size());
    if (identities) {
        identities->clear();
        identities->reserve(pids.size());
    }
    std::array<char, pathBufferSize> path;
    std::array<char, nameBufferSize> name;
    for (const int32_t pid : pids) {
        const auto info = kernel_.bsdInfo(pid);
        // The process may have ended since the ids were listed. It is left out of both lists,
        // which keeps them aligned.
        if (!info) continue;
        ProcessSample sample;
        sample.pid = pid;
        sample.parentPID = info->parentPID;
        sample.uid = info->uid;
        // Without usage figures the process is still listed, only with its CPU time and memory
        // left unset.
        if (const auto usage = kernel_.rusage(pid)) {
            // Doubles avoid the overflow that multiplying large 64-bit tick counts could cause. At
            // a timebase of 125 / 3, 24,000,000 ticks make 1,000,000,000 ns.
            const double ticks = static_cast<double>(usage->userTime) + static_cast<double>(usage->systemTime);
            sample.cpuTimeNs = static_cast<uint64_t>(ticks * numer / denom);
            sample.memoryBytes = usage->physFootprint;
        }
        // Only the bytes written are read, so the buffers need no zeroing.
        const int pathLength = kernel_.pidPath(pid, path);
        if (pathLength >= 1) sample.path = string(std::span(path.data(), static_cast<size_t>(pathLength)));

        // A running application supplies its own display name. Other processes take the kernel's
        // name, then the last part of their path, then the process id, so the name has a fallback
        // even when both lookups fail.
        const auto app = appsByPID.find(pid);
        if (app != appsByPID.end()) {
            sample.name = app->second->name;
            sample.isApp = app->second->isRegular;
            sample.bundleID = app->second->bundleID;
            sample.bundlePath = app->second->bundlePath;
        } else {
            const int nameLength = kernel_.pidName(pid, name);
            if (nameLength > 0) sample.name = string(std::span(name.data(), static_cast<size_t>(nameLength)));
            else if (sample.path) sample.name = Text::lastPathComponent(*sample.path);
            else sample.name = std::to_string(pid);
        }
        result.push_back(std::move(sample));
        // Added together with its sample, so that one index finds both.
        if (identities) identities->push_back({info->startTime, info->name});
    }
    return result;
}

std::vector<CPUTicks> SystemSampler::cpuTicks() {
    const auto loads = kernel_.processorLoad();
    std::vector<CPUTicks> result;
    if (!loads) return result;
    result.reserve(loads->size());
    for (const auto& p : *loads) result.push_back({p.user, p.system, p.idle, p.nice});
    return result;
}

uint64_t SystemSampler::memoryUsed() {
    const auto stats = kernel_.vmStatistics64();
    if (!stats) return 0;
    return MemoryUsage::usedBytes(kernel_.pageSize(), stats->internalPages, stats->purgeablePages, stats->wiredPages,
                                  stats->compressorPages);
}

uint64_t SystemSampler::memoryTotal() { return kernel_.physicalMemory(); }

// Only the levels 2 and 4 raise the pressure; an unreadable or different level counts as normal,
// so a failed read causes no alarm.
MemoryPressure SystemSampler::memoryPressure() {
    const auto level = kernel_.sysctlInt32(platform::Kernel::pressureLevelName);
    if (!level) return MemoryPressure::normal;
    if (*level == 4) return MemoryPressure::critical;
    if (*level == 2) return MemoryPressure::warning;
    return MemoryPressure::normal;
}

std::map<std::string, InterfaceBytes> SystemSampler::network() {
    std::map<std::string, InterfaceBytes> result;
    const auto addresses = kernel_.interfaceAddresses();
    if (!addresses) return result;
    for (const auto& entry : *addresses) {
        // An interface is listed once for each of its addresses, and the byte counters come with
        // the link-level entry, so the others are passed over.
        if (entry.family != platform::InterfaceAddress::linkFamily || !entry.data) continue;
        // Wired and Wi-Fi only: loopback, tunnels, bridges and peer-to-peer links are not traffic.
        if (!entry.name.starts_with("en")) continue;
        result[entry.name] = {entry.data->inputBytes, entry.data->outputBytes};
    }
    return result;
}

// Adds up the drivers' counters. A driver without a statistics dictionary is skipped, and a
// missing key adds 0, so one incomplete driver does not spoil the sum of the rest.
DiskBytes SystemSampler::disk() {
    DiskBytes total;
    const auto drivers = kernel_.blockStorageDrivers();
    if (!drivers) return total;
    for (const auto& driver : *drivers) {
        const auto* statistics = driver.statistics ? driver.statistics->asDictionary() : nullptr;
        if (!statistics) continue;
        const auto member = [&](const char* key) -> const platform::PropertyValue* {
            const auto it = statistics->find(key);
            return it == statistics->end() ? nullptr : &it->second;
        };
        total.read += unsignedValue(member("Bytes (Read)"));
        total.written += unsignedValue(member("Bytes (Write)"));
    }
    return total;
}

}  // namespace tamsel
