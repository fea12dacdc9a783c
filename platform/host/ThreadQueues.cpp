#include "platform/host/ThreadQueues.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <thread>

namespace tamsel::host {

class ThreadQueues::ThreadQueue final : public platform::Queue {
public:
    explicit ThreadQueue(std::string label) : label_(std::move(label)), thread_([this] { loop(); }) {}
    ~ThreadQueue() override { stop(); }

    const std::string& label() const override { return label_; }

    void async(std::function<void()> block) override {
        {
            std::lock_guard lock(mutex_);
            if (stopped_) return;
            blocks_.push_back(std::move(block));
        }
        wake_.notify_one();
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            blocks_.clear();
        }
        wake_.notify_one();
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
            else thread_.join();
        }
    }

private:
    void loop() {
        for (;;) {
            std::function<void()> block;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopped_ || !blocks_.empty(); });
                if (stopped_) return;
                block = std::move(blocks_.front());
                blocks_.pop_front();
            }
            block();
        }
    }

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> blocks_;
    bool stopped_ = false;
    std::thread thread_;  // last: starts once the rest is ready
};

ThreadQueues::ThreadQueues() {
    for (const char* label : {"global.userInitiated", "global.utility", "global.background"})
        globals_.push_back(std::make_shared<ThreadQueue>(label));
}

ThreadQueues::~ThreadQueues() {
    std::lock_guard lock(mutex_);
    for (auto& queue : queues_) queue->stop();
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
