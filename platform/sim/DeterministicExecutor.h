#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Queue.h"

namespace tamsel::sim {

// The background queues of the simulated Mac. Nothing runs until the test pumps: blocks run on
// the test's thread, one at a time, so a test can stage "the owner stopped while a read was in
// flight" by stopping the owner between the submission and `runAll`. While a block runs,
// VirtualRunLoop::isMainThread() answers false.
class DeterministicExecutor final : public platform::Queues {
public:
    DeterministicExecutor();
    ~DeterministicExecutor() override;

    std::shared_ptr<platform::Queue> makeSerialQueue(std::string label,
                                                     platform::QualityOfService qos) override;
    // Global queues are labelled "global.userInitiated", "global.utility", "global.background".
    platform::Queue& global(platform::QualityOfService qos) override;

    // Runs the oldest waiting block of the first queue with that label; false when none waits.
    bool runNext(std::string_view label);
    // Runs blocks, oldest submission first across all queues, until none waits (including the
    // blocks they submit); returns how many ran.
    size_t runAll();

    size_t pendingCount(std::string_view label) const;
    size_t pendingCount() const;
    // Labels of every queue, the three global ones first, then in the order they were made.
    std::vector<std::string> labels() const;

    // True while a block of some simulated queue runs on this thread.
    static bool isRunningBlock();

private:
    class SimQueue;
    struct Block {
        uint64_t sequence;
        std::function<void()> work;
    };
    void enqueue(SimQueue& queue, std::function<void()> block);
    void run(std::function<void()>& block);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<SimQueue>> queues_;
    std::vector<std::shared_ptr<SimQueue>> globals_;
    uint64_t sequence_ = 0;
};

}  // namespace tamsel::sim
