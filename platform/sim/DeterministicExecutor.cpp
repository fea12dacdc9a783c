/*
 * Keeps submitted blocks in one deque per queue and runs them only when `runNext` or `runAll` is
 * called, on the caller's thread. Each submission gets a number from one counter shared by the
 * queues; `runAll` follows those numbers across queues, while `runNext` serves one label. One
 * mutex guards the queue list, the deques and the counter, and is let go before a block runs.
 */
#include "platform/sim/DeterministicExecutor.h"

namespace tamsel::sim {

namespace {
// A count rather than a flag, so a block that pumps the executor itself still reads as running
// once the inner block ends.
thread_local int runningBlocks = 0;

const char* globalLabel(platform::QualityOfService qos) {
    switch (qos) {
        case platform::QualityOfService::userInitiated: return "global.userInitiated";
        case platform::QualityOfService::utility: return "global.utility";
        case platform::QualityOfService::background: return "global.background";
    }
    return "global";
}
}  // namespace

class DeterministicExecutor::SimQueue final : public platform::Queue {
public:
    SimQueue(DeterministicExecutor& owner, std::string label) : owner_(owner), label_(std::move(label)) {}
    const std::string& label() const override { return label_; }
    void async(std::function<void()> block) override { owner_.enqueue(*this, std::move(block)); }

    // Touched by the executor alone, under its `mutex_`.
    std::deque<Block> blocks;

private:
    DeterministicExecutor& owner_;
    std::string label_;
};

DeterministicExecutor::DeterministicExecutor() {
    // The order must match the enum's values, which `global` uses as indices into `globals_`.
    for (auto qos : {platform::QualityOfService::userInitiated, platform::QualityOfService::utility,
                     platform::QualityOfService::background}) {
        auto queue = std::make_shared<SimQueue>(*this, globalLabel(qos));
        globals_.push_back(queue);
        queues_.push_back(queue);
    }
}

DeterministicExecutor::~DeterministicExecutor() = default;

std::shared_ptr<platform::Queue> DeterministicExecutor::makeSerialQueue(std::string label,
                                                                        platform::QualityOfService) {
    std::lock_guard lock(mutex_);
    auto queue = std::make_shared<SimQueue>(*this, std::move(label));
    queues_.push_back(queue);
    return queue;
}

platform::Queue& DeterministicExecutor::global(platform::QualityOfService qos) {
    return *globals_.at(static_cast<size_t>(qos));
}

void DeterministicExecutor::enqueue(SimQueue& queue, std::function<void()> block) {
    std::lock_guard lock(mutex_);
    // Numbered under the same lock as the push, so each deque ascends and its front is its oldest
    // block.
    queue.blocks.push_back(Block{++sequence_, std::move(block)});
}

void DeterministicExecutor::run(std::function<void()>& block) {
    ++runningBlocks;
    block();
    --runningBlocks;
}

bool DeterministicExecutor::runNext(std::string_view label) {
    std::function<void()> block;
    {
        std::lock_guard lock(mutex_);
        for (auto& queue : queues_) {
            // Labels may repeat: an empty queue is passed over for a later one with the same
            // label.
            if (queue->label() != label || queue->blocks.empty()) continue;
            block = std::move(queue->blocks.front().work);
            queue->blocks.pop_front();
            break;
        }
    }
    if (!block) return false;
    // Outside the lock, which is not recursive: the block may submit more or make a queue.
    run(block);
    return true;
}

size_t DeterministicExecutor::runAll() {
    size_t ran = 0;
    for (;;) {
        std::function<void()> block;
        {
            std::lock_guard lock(mutex_);
            // Comparing the fronts is enough: with 1 and 3 waiting in one queue and 2 in another,
            // the blocks run as 1, 2, 3.
            SimQueue* oldest = nullptr;
            for (auto& queue : queues_)
                if (!queue->blocks.empty() &&
                    (!oldest || queue->blocks.front().sequence < oldest->blocks.front().sequence))
                    oldest = queue.get();
            if (!oldest) return ran;
            block = std::move(oldest->blocks.front().work);
            oldest->blocks.pop_front();
        }
        run(block);
        ++ran;
    }
}

size_t DeterministicExecutor::pendingCount(std::string_view label) const {
    std::lock_guard lock(mutex_);
    // A block being run has already left its deque and isn't counted.
    size_t count = 0;
    for (const auto& queue : queues_)
        if (queue->label() == label) count += queue->blocks.size();
    return count;
}

size_t DeterministicExecutor::pendingCount() const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const auto& queue : queues_) count += queue->blocks.size();
    return count;
}

std::vector<std::string> DeterministicExecutor::labels() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& queue : queues_) result.push_back(queue->label());
    return result;
}

bool DeterministicExecutor::isRunningBlock() { return runningBlocks > 0; }

}  // namespace tamsel::sim
