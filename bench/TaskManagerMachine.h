/*
 * Builds a fixed system snapshot for benchmarks and moves it forward in time. Processes are added
 * through one helper that numbers them and derives their usage from a seed, so repeated runs get
 * the same data. Advancing changes the counters in place and leaves the set of processes as it
 * was.
 */
#pragma once

#include <cstdint>
#include <string>

#include "app/taskmanager/SystemSnapshot.h"

namespace tamsel::bench {

// A machine of 600 processes: 40 applications with helpers in their bundles, the rest daemons
// and agents, some of another user (no usage). Eight processors, two interfaces, one disk.
inline SystemSnapshot machine() {
    SystemSnapshot s;
    int32_t next = 100;
    const auto add = [&](ProcessSample p, uint64_t seed) {
        p.pid = next++;
        // Processes of other users keep their usage unset, which advance relies on to skip them.
        // Memory runs from 1 to 97 MiB.
        if (p.uid == 501) {
            p.cpuTimeNs = seed * 1'000'000;
            p.memoryBytes = (seed % 97 + 1) * 1'048'576;
        }
        // Identities and processes are filled in step, so an index means the same process in both.
        // The name is read here before `p` is moved away.
        s.identities.push_back({Date{seed * 1.0}, p.name.substr(0, 16)});
        s.processes.push_back(std::move(p));
    };
    for (int a = 0; a < 40; ++a) {
        // As 17 and 40 share no factor, each number from 0 to 39 comes up once, out of order: 0,
        // 17, 34, 11 and so on.
        const std::string name = "Application " + std::to_string(a * 17 % 40);
        const std::string bundle = "/Applications/" + name + ".app";
        ProcessSample app;
        app.parentPID = 1;
        app.name = name;
        app.path = bundle + "/Contents/MacOS/" + name;
        app.uid = 501;
        app.isApp = true;
        app.bundleID = "com.example.app" + std::to_string(a);
        app.bundlePath = bundle;
        add(app, static_cast<uint64_t>(a) * 7919);
        for (int h = 0; h < 5; ++h) {
            ProcessSample helper;
            helper.parentPID = next - 1;
            helper.name = name + " Helper";
            helper.path = bundle + "/Contents/Frameworks/Helper.app/Contents/MacOS/Helper";
            helper.uid = 501;
            add(helper, static_cast<uint64_t>(a * 5 + h) * 104729);
        }
    }
    // The applications and their helpers make 40 * 6 = 240 processes, which leaves 360 for this
    // loop.
    while (s.processes.size() < 600) {
        ProcessSample daemon;
        daemon.parentPID = 1;
        daemon.name = "daemon" + std::to_string(next);
        daemon.path = "/usr/libexec/" + daemon.name;
        daemon.uid = next % 3 == 0 ? 0 : 501;
        add(daemon, static_cast<uint64_t>(next) * 31);
    }
    s.at = 1'000'000'000;
    s.cpuTicks.assign(8, CPUTicks{1000, 500, 8000, 0});
    s.memoryUsed = 8ULL << 30;
    s.memoryTotal = 16ULL << 30;
    s.network = {{"en0", {1000, 2000}}, {"en1", {0, 0}}};
    s.disk = {1'000'000, 2'000'000};
    return s;
}

// The next snapshot 2 s later: every usage-readable process used some CPU time.
inline void advance(SystemSnapshot& s, uint64_t step) {
    s.at += 2'000'000'000;
    for (auto& p : s.processes)
        if (p.cpuTimeNs) *p.cpuTimeNs += (static_cast<uint64_t>(p.pid) * step) % 50'000'000;
    for (auto& t : s.cpuTicks) {
        // Adds 200 ticks per processor, 40 of them busy, so the load between two snapshots is 20%.
        t.user += 30;
        t.system += 10;
        t.idle += 160;
    }
    s.network["en0"].received += 4000;
    s.disk.read += 100'000;
}

}  // namespace tamsel::bench
