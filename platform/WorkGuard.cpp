/*
 * Keeps, in a state shared by the guard and the callables it makes, the list of threads now inside
 * a guarded block. A pass enters its thread on the list or is refused, and `end` sets the flag
 * under the same mutex before it waits, so a block is either seen as running or never begins. The
 * callables hold the state themselves, so one that fires after the guard is gone still finds the
 * flag.
 */
#include "platform/WorkGuard.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tamsel::platform {

struct WorkGuard::State {
    std::mutex mutex;
    std::condition_variable idle;
    std::atomic<bool> ended = false;
    std::vector<std::thread::id> running;  // under `mutex`: a thread per block that runs
};

namespace {
// The guard of the block this thread runs, innermost first.
thread_local const void* runningGuard = nullptr;
}  // namespace

WorkGuard::Pass::Pass(const std::shared_ptr<State>& state) : state_(*state), entered_(false), outer_(nullptr) {
    {
        std::lock_guard lock(state_.mutex);
        if (state_.ended) return;
        state_.running.push_back(std::this_thread::get_id());
    }
    entered_ = true;
    outer_ = static_cast<const State*>(runningGuard);
    runningGuard = &state_;
}

WorkGuard::Pass::~Pass() {
    if (!entered_) return;
    runningGuard = outer_;
    std::lock_guard lock(state_.mutex);
    // Takes out one entry, not all of this thread's: a block nested in another of the same guard
    // lists the thread twice.
    state_.running.erase(std::find(state_.running.begin(), state_.running.end(), std::this_thread::get_id()));
    state_.idle.notify_all();
}

WorkGuard::WorkGuard() : state_(std::make_shared<State>()) {}

WorkGuard::~WorkGuard() { end(); }

void WorkGuard::async(Queue& queue, std::function<void()> block) {
    queue.async([state = state_, block = std::move(block)]() mutable {
        const Pass pass(state);
        // What the block holds goes while its owner still lives.
        if (pass) std::exchange(block, nullptr)();
    });
}

bool WorkGuard::cancelled() const { return state_->ended; }

bool WorkGuard::blockCancelled() {
    const auto* state = static_cast<const State*>(runningGuard);
    return state && state->ended;
}

void WorkGuard::end() {
    std::unique_lock lock(state_->mutex);
    state_->ended = true;
    const auto here = std::this_thread::get_id();
    // True for an empty list too. With threads A and B listed and the end called on A, it waits
    // until B has left.
    state_->idle.wait(lock, [&] {
        return std::all_of(state_->running.begin(), state_->running.end(), [&](auto id) { return id == here; });
    });
}

}  // namespace tamsel::platform
