/*
 * Times ProcessTable::rows on one made-up sample of 1,500 processes, sorted by CPU. machine()
 * builds the samples and the CPU map from fixed arithmetic, so each run gets the same data. The
 * benchmarks build it once before the timed loop and only read it inside; they differ in the
 * boolean passed: false, true, or one call with each per iteration.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "core/ProcessTable.h"

namespace {

using namespace tamsel;

// A busy machine: 1,500 processes, 80 applications with helpers started by the application
// and XPC services started by launchd inside the bundle, the rest system daemons and agents.
// Most processes sit idle, so many rows share a CPU value of 0 and fall back to the name.
struct Machine {
    std::vector<ProcessSample> samples;
    // Keyed by pid. launchd is pushed without add(), so it has no entry here.
    std::unordered_map<int32_t, double> cpu;
};

Machine machine() {
    Machine m;
    int32_t next = 100;
    const auto add = [&](ProcessSample s, uint64_t seed) {
        s.pid = next++;
        s.cpuTimeNs = seed * 1'000'000;
        s.memoryBytes = (seed % 97 + 1) * 1'048'576;
        // The seeds are multiples of numbers ending in 9 or 3, so their last digits run through
        // all ten values and about seven in ten rows get 0. The rest lie between 0.7 and 39.9:
        // seed 7919 gives 319 / 10 = 31.9.
        m.cpu[s.pid] = seed % 10 < 7 ? 0.0 : static_cast<double>(seed % 400) / 10.0;
        m.samples.push_back(std::move(s));
        return next - 1;
    };
    ProcessSample launchd;
    launchd.pid = 1;
    launchd.name = "launchd";
    launchd.path = "/sbin/launchd";
    m.samples.push_back(launchd);

    for (int a = 0; a < 80; ++a) {
        // 37 and 80 share no factor, so the 80 names all differ but come out of order: 0, 37, 74,
        // 31.
        const std::string name = "Application " + std::to_string(a * 37 % 80);
        const std::string bundle = "/Applications/" + name + ".app";
        ProcessSample app;
        app.parentPID = 1;
        app.name = name;
        app.path = bundle + "/Contents/MacOS/" + name;
        app.uid = 501;
        app.isApp = true;
        app.bundleID = "com.example.app" + std::to_string(a);
        app.bundlePath = bundle;
        const int32_t appPID = add(app, static_cast<uint64_t>(a) * 7919);
        for (int h = 0; h < 5; ++h) {
            ProcessSample helper;
            // Read before add() moves next on, so this is the helper added just before: in the
            // first application, 105 has parent 104.
            helper.parentPID = h == 4 ? next - 1 : appPID;  // one grandchild per application
            helper.name = name + " Helper (Renderer)";
            helper.path = bundle + "/Contents/Frameworks/Helper.app/Contents/MacOS/Helper";
            helper.uid = 501;
            add(helper, static_cast<uint64_t>(a * 5 + h) * 104729);
        }
        for (int x = 0; x < 3; ++x) {
            ProcessSample service;
            // Parent pids do not lead from a service to its application; the path inside the
            // bundle does.
            service.parentPID = 1;
            service.name = "com.example.app" + std::to_string(a) + ".service" + std::to_string(x);
            service.path = bundle + "/Contents/XPCServices/S" + std::to_string(x) + ".xpc/Contents/MacOS/S";
            service.uid = 501;
            add(service, static_cast<uint64_t>(a * 3 + x) * 1299709);
        }
    }
    // launchd and 80 groups of 9 make 721 samples, so 779 follow here.
    for (int d = 0; m.samples.size() < 1500; ++d) {
        ProcessSample daemon;
        daemon.parentPID = 1;
        daemon.uid = d % 2 == 0 ? 0 : 501;
        daemon.name = (d % 3 == 0 ? "com.apple.agent" : "daemon") + std::to_string(d);
        daemon.path = (d % 2 == 0 ? "/usr/libexec/" : "/System/Library/PrivateFrameworks/") + daemon.name;
        // The cast comes before the multiplication: from d = 139 on, the product exceeds a 32-bit
        // int.
        add(daemon, static_cast<uint64_t>(d) * 15485863);
    }
    return m;
}

void BM_processesTabByCPU(benchmark::State& state) {
    const Machine m = machine();
    const ProcessSort byCPU{ProcessSortKey::cpu, false};
    for (auto _ : state) benchmark::DoNotOptimize(ProcessTable::rows(m.samples, m.cpu, false, "", byCPU, 42));
}
BENCHMARK(BM_processesTabByCPU)->Unit(benchmark::kMicrosecond);

void BM_appsTabByCPU(benchmark::State& state) {
    const Machine m = machine();
    const ProcessSort byCPU{ProcessSortKey::cpu, false};
    for (auto _ : state) benchmark::DoNotOptimize(ProcessTable::rows(m.samples, m.cpu, true, "", byCPU, 42));
}
BENCHMARK(BM_appsTabByCPU)->Unit(benchmark::kMicrosecond);

// What the Task Manager model does after every sample: both tabs from the same sample.
void BM_bothTabsByCPU(benchmark::State& state) {
    const Machine m = machine();
    const ProcessSort byCPU{ProcessSortKey::cpu, false};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProcessTable::rows(m.samples, m.cpu, false, "", byCPU, 42));
        benchmark::DoNotOptimize(ProcessTable::rows(m.samples, m.cpu, true, "", byCPU, 42));
    }
}
BENCHMARK(BM_bothTabsByCPU)->Unit(benchmark::kMicrosecond);

}  // namespace
