#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace tamsel::platform {

// A unit of work that can be cancelled until it runs (the shape of a dispatch work item).
// Cancelling is safe from any thread; a cancelled item does nothing when performed.
class WorkItem {
public:
    explicit WorkItem(std::function<void()> work) : work_(std::move(work)) {}

    void perform() {
        if (!cancelled_.load()) work_();
    }
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

private:
    std::function<void()> work_;
    std::atomic<bool> cancelled_{false};
};

// The modes the main run loop runs in. A timer is added for one mode or for `common`; it fires
// only while the loop runs in that mode (`common`: in every mode). `common` is never the
// current mode. Posted work items run in every mode, as the main queue does.
enum class RunLoopMode {
    defaultMode,    // normal running
    eventTracking,  // a menu is tracking: default-mode timers wait
    modalPanel,     // an alert or panel is modal
    common,
};

// A timer on the main run loop. The block runs on the main thread. A repeating timer fires
// every `interval` seconds from when it was added; a fire that comes late (its mode was not
// running, or the loop was busy) fires once and the next fire keeps the original rhythm. The
// tolerance lets the system fire up to that many seconds late to save power.
class Timer {
public:
    Timer(double interval, bool repeats, std::function<void()> block)
        : interval_(interval), repeats_(repeats), block_(std::move(block)) {}

    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double tolerance() const { return tolerance_; }
    void setTolerance(double seconds) { tolerance_ = seconds < 0 ? 0 : seconds; }

    void invalidate() { valid_.store(false); }
    bool isValid() const { return valid_.load(); }

    // Called by the run loop when the timer is due; a one-shot timer is invalid afterwards.
    void fire() {
        if (!isValid()) return;
        if (!repeats_) invalidate();
        block_();
    }

private:
    double interval_;
    bool repeats_;
    double tolerance_ = 0;
    std::function<void()> block_;
    std::atomic<bool> valid_{true};
};

// The main run loop and main queue. `submit` and `submitAfter` may be called from any thread;
// everything else only on the main thread. Work submitted for the same moment runs in the
// order it was submitted.
class RunLoop {
public:
    virtual ~RunLoop() = default;

    // Runs the item on a later turn of the main queue.
    virtual void submit(std::shared_ptr<WorkItem> item) = 0;
    // Runs the item `seconds` from now (measured in uptime).
    virtual void submitAfter(double seconds, std::shared_ptr<WorkItem> item) = 0;
    // Schedules a timer for `mode`; it first fires one interval from now.
    virtual void addTimer(std::shared_ptr<Timer> timer, RunLoopMode mode) = 0;

    // The mode the loop runs in now; `enterMode` and `exitMode` nest (a menu presenter enters
    // `eventTracking` while a menu is open and leaves it when the menu closes).
    virtual RunLoopMode currentMode() const = 0;
    virtual void enterMode(RunLoopMode mode) = 0;
    virtual void exitMode() = 0;

    virtual bool isMainThread() const = 0;

    // Conveniences over the above.
    std::shared_ptr<WorkItem> post(std::function<void()> work) {
        auto item = std::make_shared<WorkItem>(std::move(work));
        submit(item);
        return item;
    }
    std::shared_ptr<WorkItem> postAfter(double seconds, std::function<void()> work) {
        auto item = std::make_shared<WorkItem>(std::move(work));
        submitAfter(seconds, item);
        return item;
    }
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void()> block,
                                         double tolerance = 0,
                                         RunLoopMode mode = RunLoopMode::defaultMode) {
        auto timer = std::make_shared<Timer>(interval, repeats, std::move(block));
        timer->setTolerance(tolerance);
        addTimer(timer, mode);
        return timer;
    }
};

// Enters a mode for the life of the scope.
class RunLoopModeScope {
public:
    RunLoopModeScope(RunLoop& loop, RunLoopMode mode) : loop_(loop) { loop_.enterMode(mode); }
    ~RunLoopModeScope() { loop_.exitMode(); }
    RunLoopModeScope(const RunLoopModeScope&) = delete;
    RunLoopModeScope& operator=(const RunLoopModeScope&) = delete;

private:
    RunLoop& loop_;
};

}  // namespace tamsel::platform
