#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/Queue.h"

namespace tamsel::host {

// Serial queues on threads of this machine, one thread per queue. When the factory goes, each
// queue finishes the block it runs, drops the rest and its thread ends; later submissions are
// dropped.
class ThreadQueues final : public platform::Queues {
public:
    ThreadQueues();
    ~ThreadQueues() override;

    std::shared_ptr<platform::Queue> makeSerialQueue(std::string label, platform::QualityOfService qos) override;
    platform::Queue& global(platform::QualityOfService qos) override;

private:
    class ThreadQueue;
    std::mutex mutex_;
    std::vector<std::shared_ptr<ThreadQueue>> queues_;
    std::vector<std::shared_ptr<ThreadQueue>> globals_;
};

}  // namespace tamsel::host
