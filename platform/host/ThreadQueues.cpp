#include "platform/host/ThreadQueues.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>

namespace tamsel::host {

class ThreadQueues::ThreadQueue final : public platform::Queue {
public:
    explicit ThreadQueue(std::string label)
        : label_(std::move(label)), shared_(std::make_shared<Shared>()), thread_([shared = shared_] { loop(*shared); }) {}
    ~ThreadQueue() override { stop(); }

    const std::string& label() const override { return label_; }

    void async(std::function<void()> block) override {
        // Held here: once queued, the block may run or be dropped, and with it the last holder
        // of this queue.
        const auto shared = shared_;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->stopped) return;
            shared->blocks.push_back(std::move(block));
        }
        shared->wake.notify_one();
    }

    void stop() {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stopped = true;
            dropped.swap(shared_->blocks);
        }
        shared_->wake.notify_one();
        // Dropped outside the lock: what a block holds may submit again as it goes.
        dropped.clear();
        if (!thread_.joinable()) return;
        // The last holder of the queue may be a block of its own: the thread then ends by
        // itself, with the state it shares.
        if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
        else thread_.join();
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> blocks;
        bool stopped = false;
    };

    static void loop(Shared& shared) {
        for (;;) {
            std::function<void()> block;
            {
                std::unique_lock lock(shared.mutex);
                shared.wake.wait(lock, [&] { return shared.stopped || !shared.blocks.empty(); });
                if (shared.stopped) return;
                block = std::move(shared.blocks.front());
                shared.blocks.pop_front();
            }
            block();
        }
    }

    std::string label_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;  // last: starts once the rest is ready
};

ThreadQueues::ThreadQueues() {
    for (const char* label : {"global.userInitiated", "global.utility", "global.background"})
        globals_.push_back(std::make_shared<ThreadQueue>(label));
}

ThreadQueues::~ThreadQueues() {
    // Not under the lock: a block that ends meanwhile may still make a queue.
    std::vector<std::shared_ptr<ThreadQueue>> queues;
    {
        std::lock_guard lock(mutex_);
        queues.swap(queues_);
    }
    for (auto& queue : queues) queue->stop();
    for (auto& queue : globals_) queue->stop();
}

std::shared_ptr<platform::Queue> ThreadQueues::makeSerialQueue(std::string label, platform::QualityOfService) {
    auto queue = std::make_shared<ThreadQueue>(std::move(label));
    std::lock_guard lock(mutex_);
    queues_.push_back(queue);
    return queue;
}

platform::Queue& ThreadQueues::global(platform::QualityOfService qos) {
    return *globals_.at(static_cast<size_t>(qos));
}

}  // namespace tamsel::host
