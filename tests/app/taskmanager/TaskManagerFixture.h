/*
 * Gives task manager tests a simulated Mac with a known set of processes and a TaskManagerModel
 * over it. Nothing moves by itself: a test advances the clock, then calls settle() to let queued
 * work and its results through. Helpers then read the model's rows, or the signals that reached
 * the simulated kernel.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskmanager/TaskManagerModel.h"
#include "platform/sim/SimMac.h"

namespace tamsel::test {


// Two applications (Notes stays after a polite quit) and background processes: a busy one, one
// that ignores SIGTERM, one of root's, one whose pid goes to a new process after 1 s, launchd.
inline sim::Scenario taskManagerScenario() {
    const auto parsed = sim::Scenario::parse(R"({
      "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
      "running": [
        {"pid": 501, "bundleID": "com.example.editor", "name": "Editor", "path": "/Applications/Editor.app"},
        {"pid": 502, "bundleID": "com.example.notes", "name": "Notes", "path": "/Applications/Notes.app", "ignoresQuit": true}
      ],
      "processes": [
        {"pid": 1, "uid": 0, "name": "launchd"},
        {"pid": 300, "name": "busy", "load": 0.8, "memory": 104857600},
        {"pid": 301, "name": "stubborn", "ignoresTerm": true},
        {"pid": 302, "uid": 0, "name": "rootd"},
        {"pid": 303, "name": "recycled", "reusedAfter": 1.0}
      ],
      "machine": {"processors": 4, "interfaces": [{"name": "en0", "receiveRate": 1000, "sendRate": 500}],
                  "disks": [{"name": "disk0", "readRate": 4000, "writeRate": 2000}]}})");
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    return parsed.scenario.value_or(sim::Scenario{});
}

class TaskManagerFixture : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so mac has to stay ahead of diagnostics
    // and model, which both take its platform.
    TaskManagerFixture() : mac(taskManagerScenario()), model(mac.platform(), diagnostics) { mac.record(); }

    // Queues go first, so that whatever their work hands to the loop is delivered within the same
    // call.
    void settle() {
        mac.queues.runAll();
        mac.loop.runUntilIdle();
    }
    // Opens the window: the first snapshot, and the second one interval later.
    void sampleTwice() {
        model.startSampling();
        settle();
        // Figures such as CPU load need two snapshots to compare, with simulated time passing
        // between them.
        mac.loop.advance(TaskManagerModel::interval);
        settle();
    }
    // Returns a copy, which stays valid when a later sample replaces the rows. A missing pid fails
    // the test but yields an empty row instead of a null pointer.
    ProcessRow rowOf(int32_t pid) {
        const auto* row = model.row(pid);
        EXPECT_TRUE(row) << pid;
        return row ? *row : ProcessRow{};
    }
    // Keeps the order in which the model shows its rows, so tests can check sorting with it.
    std::vector<int32_t> pids() const {
        std::vector<int32_t> result;
        for (const auto& r : model.rows()) result.push_back(r.pid);
        return result;
    }
    // Keeps the order of sending; empty when the process was sent nothing.
    std::vector<sim::SentSignal> signalsTo(int32_t pid) const {
        std::vector<sim::SentSignal> result;
        for (const auto& s : mac.kernel.signals())
            if (s.pid == pid) result.push_back(s);
        return result;
    }

    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    TaskManagerModel model;
};


}  // namespace tamsel::test
