/*
 * Holds what the Task Manager shows, refreshes it from periodic samples and ends processes on
 * request. A timer on the main loop starts a read on a serial queue, and the snapshot is posted
 * back to the main loop, where rates are worked out against the previous one and the rows rebuilt.
 * Changes of tab, search text or sort order rebuild the rows from the last snapshot without a new
 * read. Ending a process relies on the identity recorded with a sample, so that a reused pid is
 * not mistaken for the process the user chose. Observers are told through one signal after each
 * change.
 */
#include "app/taskmanager/TaskManagerModel.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskmanager/SystemSampler.h"
#include "core/CPUUsage.h"
#include "core/CounterDelta.h"
#include "core/Localization.h"
#include "core/ProcessTable.h"
#include "platform/AlertPresenter.h"
#include "platform/Application.h"
#include "platform/Kernel.h"
#include "platform/ProcessInfo.h"
#include "platform/Queue.h"
#include "platform/RunLoop.h"
#include "platform/Workspace.h"

namespace tamsel {

std::string title(TaskManagerTab tab) {
    switch (tab) {
    case TaskManagerTab::apps: return tr("Apps");
    case TaskManagerTab::processes: return tr("Processes");
    case TaskManagerTab::performance: return tr("Performance");
    }
    return {};
}

// Fixed names that are not translated, unlike the titles above.
std::string toString(TaskManagerTab tab) {
    switch (tab) {
    case TaskManagerTab::apps: return "apps";
    case TaskManagerTab::processes: return "processes";
    case TaskManagerTab::performance: return "performance";
    }
    return {};
}

TaskManagerModel::TaskManagerModel(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics), sampler_(std::make_shared<SystemSampler>(*platform.kernel)) {
    const auto bundleID = platform.processInfo->mainBundle().identifier().value_or("");
    queue_ = platform.queues->makeSerialQueue(bundleID + ".taskmanager", platform::QualityOfService::utility);
    ownPID_ = platform.processInfo->processIdentifier();
    // When the load cannot be read the core count keeps its initial value; an empty list counts as
    // one core.
    if (const auto loads = platform.kernel->processorLoad())
        cores_ = std::max(1, static_cast<int>(loads->size()));
}

TaskManagerModel::~TaskManagerModel() {
    work_.end();
    if (timer_) timer_->invalidate();
}

const std::string& TaskManagerModel::queueLabel() const { return queue_->label(); }

// Choosing the current tab again returns early and so keeps the user's sort and selection. A real
// change resets both: apps sort by name ascending, the other tabs by CPU with the highest first.
void TaskManagerModel::setTab(TaskManagerTab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    sort_ = tab == TaskManagerTab::apps ? ProcessSort{ProcessSortKey::name, true} : ProcessSort{ProcessSortKey::cpu, false};
    rebuildRows();
    selection_.reset();
    published.emit();
}

void TaskManagerModel::setQuery(std::string query) {
    query_ = std::move(query);
    rebuildRows();
    published.emit();
}

void TaskManagerModel::setSort(ProcessSort sort) {
    sort_ = sort;
    rebuildRows();
    published.emit();
}

void TaskManagerModel::setSelection(std::optional<int32_t> pid) {
    selection_ = pid;
    published.emit();
}

// A caller passes samples only while applying a snapshot that is not yet stored; otherwise the
// last snapshot is used. With neither, the rows stay as they are, and the new query or sort takes
// effect with the next sample.
void TaskManagerModel::rebuildRows(const std::vector<ProcessSample>* samples) {
    if (!samples) samples = last_ ? &last_->processes : nullptr;
    if (!samples) return;
    rows_ = ProcessTable::rows(*samples, cpu_, tab_ == TaskManagerTab::apps, query_, sort_, ownPID_);
    // A process that ended or no longer matches the search loses the selection, so the selection
    // does not point at a row that is not listed.
    if (selection_ && !row(selection_)) selection_.reset();
}

void TaskManagerModel::toggleSort(ProcessSortKey key) {
    if (key == sort_.key) {
        sort_.ascending = !sort_.ascending;
    } else {
        // A new column starts ascending for name and pid and descending for the rest, so the
        // largest users come first; a second click on the same column reverses it.
        sort_ = {key, key == ProcessSortKey::name || key == ProcessSortKey::pid};
    }
    rebuildRows();
    published.emit();
}

// The pointer leads into the row list and is valid only until the rows are next rebuilt or
// cleared.
const ProcessRow* TaskManagerModel::row(std::optional<int32_t> pid) const {
    if (!pid) return nullptr;
    const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const ProcessRow& r) { return r.pid == *pid; });
    return it == rows_.end() ? nullptr : &*it;
}

void TaskManagerModel::moveSelection(int offset) {
    if (rows_.empty()) return;
    const auto count = static_cast<long>(rows_.size());
    const auto it = selection_ ? std::find_if(rows_.begin(), rows_.end(), [&](const ProcessRow& r) { return r.pid == *selection_; })
                               : rows_.end();
    long index = 0;
    // With nothing selected, moving up starts at the last row and moving down at the first.
    // Otherwise the move stops at the ends: in 10 rows, index 8 plus 5 gives 9.
    if (it == rows_.end()) index = offset < 0 ? count - 1 : 0;
    else index = std::clamp(static_cast<long>(it - rows_.begin()) + offset, 0L, count - 1);
    setSelection(rows_[static_cast<size_t>(index)].pid);
}

void TaskManagerModel::selectEdge(bool last) {
    if (rows_.empty()) return;
    setSelection(last ? rows_.back().pid : rows_.front().pid);
}

// --- Ending tasks ---

std::optional<ProcessIdentity> TaskManagerModel::sampledIdentity(int32_t pid) const {
    // Gives the identity as of the latest applied sample, or none for a pid that was not in it.
    const auto it = identities_.find(pid);
    return it == identities_.end() ? std::nullopt : std::optional<ProcessIdentity>(it->second);
}

// The pid alone proves nothing, since the system reuses it; start time and name must match too. An
// unknown identity counts as not running, so no signal goes to a process that cannot be
// recognised.
bool TaskManagerModel::stillRuns(int32_t pid, const std::optional<ProcessIdentity>& identity) const {
    if (!identity) return false;
    const auto info = platform_.kernel->bsdInfo(pid);
    return info && info->startTime == identity->startTime && info->name == identity->name;
}

bool TaskManagerModel::confirmEnding(const ProcessRow& row) {
    switch (row.protection) {
    case ProcessProtection::normal: return true;
    case ProcessProtection::blocked: return false;
    case ProcessProtection::warn: break;
    }
    platform_.application->activate(true);
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = trf("End “%@”?", {row.name});
    alert.informativeText = tr("This is part of macOS. Ending it can make the screen go blank for a moment or log you out.");
    alert.buttons = {tr("End Task"), tr("Cancel")};
    // Button 0 is the first in the list above, so any other answer leaves the process alone.
    return platform_.alerts->runModal(alert).button == 0;
}

void TaskManagerModel::showCannotEndAlert(const ProcessRow& row) {
    platform_.application->activate(true);
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = trf("“%@” cannot be ended", {row.name});
    alert.informativeText = tr("It belongs to another user or to the system.");
    platform_.alerts->runModal(alert);
}

// Asks the process to quit and looks again after a delay. An application is asked through the
// workspace, anything else gets SIGTERM; both may be refused or ignored, which is why the later
// check exists.
void TaskManagerModel::endTask(const ProcessRow& row, std::optional<ProcessIdentity> identity) {
    // The identity was taken before asking: the answer may come long after the pid went to
    // another process.
    if (!confirmEnding(row)) return;
    if (!stillRuns(row.pid, identity)) {
        // The row is out of date, so a new sample is taken in place of a signal.
        sample();
        return;
    }
    const auto app = platform_.workspace->runningApplication(row.pid);
    if (app && !app->isTerminated()) {
        app->terminate();
    } else {
        const int result = platform_.kernel->kill(row.pid, SIGTERM);
        // The kernel call returns the error number itself, with 0 for success. Only a lack of
        // permission is reported to the user, but any failure skips the later check.
        if (result == EPERM) showCannotEndAlert(row);
        if (result != 0) return;
    }
    const int32_t pid = row.pid;
    platform_.mainLoop->postAfter(endCheckDelay, [this, pid, identity, alive = std::weak_ptr<int>(alive_)] {
        // Without a timer the sampling has stopped and the marks were cleared, so there is nothing
        // left to mark.
        if (!alive.lock() || !timer_) return;
        if (!stillRuns(pid, identity)) {
            sample();
            return;
        }
        // Signal 0 delivers nothing; it only tests whether the process exists and may be
        // signalled.
        if (platform_.kernel->kill(pid, 0) != 0) return;
        notEnded_.insert(pid);
        published.emit();
    });
}

// Unlike ending a task, this asks even for an ordinary process, as unsaved work is lost. The
// identity is checked after the answer, since the alert can stay open for a long time.
void TaskManagerModel::forceQuit(const ProcessRow& row, std::optional<ProcessIdentity> identity) {
    if (row.protection == ProcessProtection::blocked) return;
    platform_.application->activate(true);
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = trf("Force quit “%@”?", {row.name});
    alert.informativeText =
        row.protection == ProcessProtection::warn
            ? tr("This is part of macOS. Force quitting it can make the screen go blank for a moment or log you out.")
            : tr("Unsaved changes in it will be lost.");
    alert.buttons = {tr("Force Quit"), tr("Cancel")};
    if (platform_.alerts->runModal(alert).button != 0) return;
    if (!stillRuns(row.pid, identity)) {
        sample();
        return;
    }
    const auto app = platform_.workspace->runningApplication(row.pid);
    // SIGKILL is the fallback when there is no running application for the pid or it could not be
    // force-terminated. Failures other than EPERM, such as the process being gone already, carry
    // on to the refresh below.
    if (!(app && !app->isTerminated() && app->forceTerminate())) {
        if (platform_.kernel->kill(row.pid, SIGKILL) == EPERM) {
            showCannotEndAlert(row);
            return;
        }
    }
    notEnded_.erase(row.pid);
    diagnostics_.info("task manager: force quit");
    published.emit();
    sample();
}

// --- Sampling ---

void TaskManagerModel::startSampling() {
    if (timer_) return;
    // Reads at once instead of one interval later. The result is posted to the main loop and so
    // arrives after the timer is set, which matters because a snapshot is dropped when there is no
    // timer.
    sample();
    timer_ = platform_.mainLoop->scheduleTimer(interval, true, [this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) sample();
    });
}

void TaskManagerModel::stopSampling() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    // Forgetting the snapshot makes the next start take a new baseline; otherwise its first rates
    // would be averaged over the whole time the window was closed.
    last_.reset();
    notEnded_.clear();
    published.emit();
}

// Meant to follow a stop: while a last snapshot is still held, the next change of tab, query or
// sort would fill the rows again.
void TaskManagerModel::clearDisplay() {
    rows_.clear();
    cpuPerCore_.clear();
    cpuHistory_ = RingBuffer<double>(historyCapacity);
    memoryHistory_ = RingBuffer<double>(historyCapacity);
    networkHistory_ = RingBuffer<double>(historyCapacity);
    diskHistory_ = RingBuffer<double>(historyCapacity);
    selection_.reset();
    identities_.clear();
    published.emit();
}

void TaskManagerModel::sample() {
    // One read at a time: if a read takes longer than the interval, the timer's ticks in between
    // are skipped and do not pile up on the queue.
    if (reading_) return;
    reading_ = true;
    std::vector<SampledApp> apps;
    for (const auto& app : platform_.workspace->runningApplications()) apps.push_back(SampledApp::from(*app));
    auto* mainLoop = platform_.mainLoop;
    // The worker uses only its own copies, the shared sampler, the app list and the main loop's
    // pointer. It touches the model again only on the main loop, after the alive check.
    work_.async(*queue_, [this, mainLoop, sampler = sampler_, apps = std::move(apps), alive = std::weak_ptr<int>(alive_)] {
        auto snapshot = std::make_shared<SystemSnapshot>(sampler->snapshot(apps));
        mainLoop->post([this, alive, snapshot] {
            if (!alive.lock()) return;
            // Cleared even when sampling has stopped and the snapshot is dropped; otherwise
            // sampling could not begin again.
            reading_ = false;
            if (timer_) apply(std::move(*snapshot));
        });
    });
}

void TaskManagerModel::apply(SystemSnapshot snapshot) {
    memoryUsed_ = snapshot.memoryUsed;
    processCount_ = static_cast<int>(snapshot.processes.size());
    memoryTotal_ = snapshot.memoryTotal;
    pressure_ = snapshot.pressure;
    identities_.clear();
    // Pairs the two lists by position and stops at the shorter one; a pid left without an identity
    // cannot be ended.
    for (size_t i = 0; i < snapshot.processes.size() && i < snapshot.identities.size(); ++i)
        identities_[snapshot.processes[i].pid] = snapshot.identities[i];

    // Rates need two samples, so the first one only lists the processes and becomes the baseline;
    // the histories gain no point.
    if (!last_) {
        cpu_.clear();
        rebuildRows(&snapshot.processes);
        last_ = std::move(snapshot);
        published.emit();
        return;
    }
    // A clock that has not moved forward gives 0, where an unsigned subtraction would wrap to a
    // huge span.
    const uint64_t elapsed = snapshot.at > last_->at ? snapshot.at - last_->at : 0;
    std::unordered_map<int32_t, uint64_t> previous;
    previous.reserve(last_->processes.size());
    for (const auto& p : last_->processes)
        if (p.cpuTimeNs) previous[p.pid] = *p.cpuTimeNs;
    cpu_ = CPUUsage::perProcess(snapshot.processes, previous, elapsed, cores_, false);

    auto [total, perCore] = SystemCPU::usage(last_->cpuTicks, snapshot.cpuTicks);
    cpuTotal_ = total;
    cpuPerCore_ = std::move(perCore);

    uint64_t received = 0;
    uint64_t sent = 0;
    for (const auto& [name, bytes] : snapshot.network) {
        const auto before = last_->network.find(name);
        // An interface that has just appeared has no earlier value; counting its whole total would
        // show as a burst of traffic.
        if (before == last_->network.end()) continue;
        // A 32-bit counter starts again at 0 after 4294967295, so a smaller value can still mean
        // traffic: from 4294967000 to 704 is 1000 bytes.
        received += CounterDelta::wrapping32(before->second.received, bytes.received);
        sent += CounterDelta::wrapping32(before->second.sent, bytes.sent);
    }
    const double seconds = static_cast<double>(elapsed) / 1e9;
    // For example 3000000 bytes over 2000000000 ns are 1500000 per second. No elapsed time gives 0
    // and avoids dividing by zero.
    receivedPerSecond_ = seconds > 0 ? static_cast<double>(received) / seconds : 0;
    sentPerSecond_ = seconds > 0 ? static_cast<double>(sent) / seconds : 0;

    cpuHistory_.append(cpuTotal_);
    memoryHistory_.append(memoryTotal_ == 0 ? 0 : static_cast<double>(memoryUsed_) / static_cast<double>(memoryTotal_));
    networkHistory_.append(receivedPerSecond_ + sentPerSecond_);

    const uint64_t read = CounterDelta::clamped(last_->disk.read, snapshot.disk.read);
    const uint64_t written = CounterDelta::clamped(last_->disk.written, snapshot.disk.written);
    diskReadPerSecond_ = seconds > 0 ? static_cast<double>(read) / seconds : 0;
    diskWrittenPerSecond_ = seconds > 0 ? static_cast<double>(written) / seconds : 0;
    diskHistory_.append(diskReadPerSecond_ + diskWrittenPerSecond_);

    // Drops the mark of a pid that is no longer listed, so it does not linger after the process is
    // gone.
    std::erase_if(notEnded_, [&](int32_t pid) {
        return std::none_of(snapshot.processes.begin(), snapshot.processes.end(),
                            [pid](const ProcessSample& p) { return p.pid == pid; });
    });
    // Must come before the move below, which leaves the snapshot's process list unusable here.
    rebuildRows(&snapshot.processes);
    last_ = std::move(snapshot);
    published.emit();
}

}  // namespace tamsel
