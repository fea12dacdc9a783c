#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/shell/TaskManagerServicesSeam.h"
#include "app/taskmanager/SystemSnapshot.h"
#include "core/MemoryPressure.h"
#include "core/ProcessRow.h"
#include "core/ProcessSort.h"
#include "core/RingBuffer.h"
#include "core/Signal.h"
#include "platform/Platform.h"
#include "platform/WorkGuard.h"

namespace tamsel {

namespace platform {
class Queue;
class Timer;
}  // namespace platform

class DiagnosticsCenter;
class SystemSampler;

std::string title(TaskManagerTab tab);
std::string toString(TaskManagerTab tab);

// The one model behind the Task Manager window: samples the machine every 2.0 s while
// sampling, publishes the figures and histories the views draw, builds the list's rows and
// carries out sorting, selecting, End Task and Force Quit. Main thread only; the snapshot is
// built on its own queue.
class TaskManagerModel {
public:
    static constexpr double interval = 2.0;
    static constexpr double endCheckDelay = 3.0;
    static constexpr int historyCapacity = 30;

    TaskManagerModel(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~TaskManagerModel();
    TaskManagerModel(const TaskManagerModel&) = delete;
    TaskManagerModel& operator=(const TaskManagerModel&) = delete;

    // Told after every change of a published value.
    Signal<> published;

    TaskManagerTab tab() const { return tab_; }
    // A different tab sorts as the tab wants, rebuilds the rows and drops the selection.
    void setTab(TaskManagerTab tab);
    const std::string& query() const { return query_; }
    void setQuery(std::string query);
    const ProcessSort& sort() const { return sort_; }
    void setSort(ProcessSort sort);
    std::optional<int32_t> selection() const { return selection_; }
    void setSelection(std::optional<int32_t> pid);

    const std::vector<ProcessRow>& rows() const { return rows_; }
    const std::set<int32_t>& notEnded() const { return notEnded_; }
    int processCount() const { return processCount_; }
    double cpuTotal() const { return cpuTotal_; }
    const std::vector<double>& cpuPerCore() const { return cpuPerCore_; }
    uint64_t memoryUsed() const { return memoryUsed_; }
    uint64_t memoryTotal() const { return memoryTotal_; }
    MemoryPressure pressure() const { return pressure_; }
    double receivedPerSecond() const { return receivedPerSecond_; }
    double sentPerSecond() const { return sentPerSecond_; }
    const RingBuffer<double>& cpuHistory() const { return cpuHistory_; }
    const RingBuffer<double>& memoryHistory() const { return memoryHistory_; }
    const RingBuffer<double>& networkHistory() const { return networkHistory_; }
    double diskReadPerSecond() const { return diskReadPerSecond_; }
    double diskWrittenPerSecond() const { return diskWrittenPerSecond_; }
    const RingBuffer<double>& diskHistory() const { return diskHistory_; }

    // Whether a process's application stopped answering; false until the coordinator says.
    std::function<bool(int32_t pid)> isUnresponsive = [](int32_t) { return false; };
    // Brings a process's application to the front; nothing until the coordinator says.
    std::function<void(int32_t pid)> onSwitchTo = [](int32_t) {};

    // With no samples, the processes of the last snapshot; nothing without either.
    void rebuildRows(const std::vector<ProcessSample>* samples = nullptr);
    void toggleSort(ProcessSortKey key);
    const ProcessRow* row(std::optional<int32_t> pid) const;
    void moveSelection(int offset);
    void selectEdge(bool last);

    // End Task and Force Quit act on the process the row showed when it was last sampled. A choice
    // made in a menu passes the identity the row had when the menu opened: the window may close
    // under the menu, and the samples go with it.
    void endTask(const ProcessRow& row) { endTask(row, sampledIdentity(row.pid)); }
    void endTask(const ProcessRow& row, std::optional<ProcessIdentity> identity);
    void forceQuit(const ProcessRow& row) { forceQuit(row, sampledIdentity(row.pid)); }
    void forceQuit(const ProcessRow& row, std::optional<ProcessIdentity> identity);
    // The identity the process had when it was last sampled; none when it was not.
    std::optional<ProcessIdentity> sampledIdentity(int32_t pid) const;

    void startSampling();
    void stopSampling();
    bool isSampling() const { return timer_ != nullptr; }
    bool isReading() const { return reading_; }
    void sample();
    void apply(SystemSnapshot snapshot);
    void clearDisplay();

    const std::string& queueLabel() const;

private:
    bool confirmEnding(const ProcessRow& row);
    void showCannotEndAlert(const ProcessRow& row);
    // Whether the pid still names the process that had `identity`: a pid can be given to a new
    // process while a row or a confirmation waits.
    bool stillRuns(int32_t pid, const std::optional<ProcessIdentity>& identity) const;

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;

    TaskManagerTab tab_ = TaskManagerTab::apps;
    std::string query_;
    ProcessSort sort_;
    std::optional<int32_t> selection_;
    std::vector<ProcessRow> rows_;
    std::set<int32_t> notEnded_;
    int processCount_ = 0;
    double cpuTotal_ = 0;
    std::vector<double> cpuPerCore_;
    uint64_t memoryUsed_ = 0;
    uint64_t memoryTotal_ = 0;
    MemoryPressure pressure_ = MemoryPressure::normal;
    double receivedPerSecond_ = 0;
    double sentPerSecond_ = 0;
    RingBuffer<double> cpuHistory_{historyCapacity};
    RingBuffer<double> memoryHistory_{historyCapacity};
    RingBuffer<double> networkHistory_{historyCapacity};
    double diskReadPerSecond_ = 0;
    double diskWrittenPerSecond_ = 0;
    RingBuffer<double> diskHistory_{historyCapacity};

    std::shared_ptr<SystemSampler> sampler_;
    std::shared_ptr<platform::Queue> queue_;
    std::shared_ptr<platform::Timer> timer_;
    bool reading_ = false;
    std::optional<SystemSnapshot> last_;
    std::unordered_map<int32_t, double> cpu_;
    // Identities of the last applied snapshot's processes; kept until the display is cleared, as
    // the rows are.
    std::unordered_map<int32_t, ProcessIdentity> identities_;
    int32_t ownPID_ = 0;
    int cores_ = 1;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::WorkGuard work_;  // the samples on `queue_`
};

}  // namespace tamsel
