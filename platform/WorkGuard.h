#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/Queue.h"

namespace tamsel::platform {

// The work an object hands to queues and other threads, held so that none of it outlives the
// object. A block handed through the guard runs only while the guard lasts; `end` (the owner's
// destructor, first thing) marks the guard ended, drops the blocks that have not begun and
// waits until no block that began still runs. A long block asks `cancelled` between its steps
// and returns early, so the end does not wait for seconds.
//
// A block must not wait for the main thread, where owners end: what it hands back is posted to
// the main loop. Ended on a thread inside one of its own blocks, the guard does not wait for
// that block (it would wait forever).
class WorkGuard {
public:
    WorkGuard();
    ~WorkGuard();  // ends
    WorkGuard(const WorkGuard&) = delete;
    WorkGuard& operator=(const WorkGuard&) = delete;

    // Runs `block` on `queue`, unless the guard has ended by then.
    void async(Queue& queue, std::function<void()> block);
    // `body` made into a callable for someone else to run on a thread (a path monitor's
    // handler): it runs `body` only while the guard lasts, and the end waits for it.
    template <class F>
    auto guarded(F body) const {
        return [state = state_, body = std::move(body)](auto&&... args) mutable {
            const Pass pass(state);
            if (pass) body(std::forward<decltype(args)>(args)...);
        };
    }

    // True once the guard ends. Any thread.
    bool cancelled() const;
    // True on a thread running a block of a guard that has ended: for what the block calls
    // without its owner at hand (a static read, a platform call).
    static bool blockCancelled();
    // Idempotent. Any thread.
    void end();

private:
    struct State;
    // Held while a block runs: the end waits for it. False when the guard had already ended.
    class Pass {
    public:
        explicit Pass(const std::shared_ptr<State>& state);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        explicit operator bool() const { return entered_; }

    private:
        State& state_;
        bool entered_;
        const State* outer_;  // the pass this thread held before, restored after
    };
    std::shared_ptr<State> state_;
};

}  // namespace tamsel::platform
