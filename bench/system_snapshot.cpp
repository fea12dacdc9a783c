/*
 * Times SystemSampler::snapshot over two kernels, a simulated one with a fixed load and the real
 * one of the machine it runs on. The simulated case registers applications with the desktop and
 * their helpers with the kernel, tops the kernel up with daemons, and passes the running
 * applications to each snapshot. The real case passes no applications. Both report the process
 * count of their last snapshot, which puts the times in proportion.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/taskmanager/SystemSampler.h"
#include "platform/host/ProcKernel.h"
#include "platform/sim/SimMac.h"

namespace {

using namespace tamsel;

// A busy simulated Mac: 40 applications, each with three helpers inside its bundle, and the
// rest daemons of root and of the user, 600 processes in all, with a few interfaces and disks.
void simulatedSnapshot(benchmark::State& state) {
    sim::SimMac mac;
    sim::SimMachine machine;
    for (const char* name : {"lo0", "en0", "en1", "awdl0", "utun0", "utun1", "bridge0"})
        machine.interfaces.push_back({name, 1000, 100, 0, 0});
    machine.disks = {{"disk0", 4096, 1024, 0, 0, false}, {"disk4", 0, 0, 0, 0, false}};
    mac.kernel.load({}, machine);

    std::vector<SampledApp> apps;
    for (int32_t a = 0; a < 40; ++a) {
        const std::string name = "Application " + std::to_string(a);
        sim::SimApp app;
        // Steps of ten leave room for the helpers: application 3 is 1030 and its helpers are 1031
        // to 1033, so no two ids meet.
        app.pid = 1000 + a * 10;
        app.name = name;
        app.bundleID = "com.example.app" + std::to_string(a);
        app.bundlePath = "/Applications/" + name + ".app";
        mac.desktop.addRunning(app);
        for (int h = 1; h <= 3; ++h) {
            sim::SimProcess helper;
            helper.pid = app.pid + h;
            helper.parentPID = app.pid;
            helper.path = *app.bundlePath + "/Contents/Frameworks/" + name + " Helper.app/Contents/MacOS/" + name + " Helper";
            helper.load = 0.01;
            helper.memory = 50u << 20;
            mac.kernel.addProcess(helper);
        }
    }
    // Filling stops on the kernel's own count, not on a fixed number of daemons. At most 600 are
    // added, so their ids stay below 700 and clear of the applications, which start at 1000.
    int32_t pid = 100;
    while (mac.kernel.pids().size() < 600) {
        sim::SimProcess daemon;
        daemon.pid = pid;
        // Every third id belongs to root: 102 gets user 0, while 100 and 101 get 501.
        daemon.uid = pid % 3 == 0 ? 0 : 501;
        daemon.path = "/usr/libexec/daemon" + std::to_string(pid);
        daemon.memory = 8u << 20;
        mac.kernel.addProcess(daemon);
        ++pid;
    }
    for (const auto& app : mac.platform().workspace->runningApplications()) apps.push_back(SampledApp::from(*app));

    // One sampler serves all iterations, so anything it keeps between snapshots is carried along
    // as it would be in continuous use.
    SystemSampler sampler(mac.kernel);
    size_t processes = 0;
    for (auto _ : state) {
        const auto snapshot = sampler.snapshot(apps);
        processes = snapshot.processes.size();
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["processes"] = static_cast<double>(processes);
}
BENCHMARK(simulatedSnapshot)->Unit(benchmark::kMicrosecond);

// This machine's /proc, as many processes as it runs.
void thisMachineSnapshot(benchmark::State& state) {
    host::ProcKernel kernel;
    SystemSampler sampler(kernel);
    size_t processes = 0;
    for (auto _ : state) {
        const auto snapshot = sampler.snapshot({});
        processes = snapshot.processes.size();
        benchmark::DoNotOptimize(snapshot);
    }
    // The count differs between machines and runs, so times from this benchmark compare only
    // alongside it.
    state.counters["processes"] = static_cast<double>(processes);
}
BENCHMARK(thisMachineSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace
