#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tamsel::platform {

enum class QualityOfService { userInitiated, utility, background };

// A serial background queue: blocks run one after another, in submission order, off the main
// thread. Results go back to the main thread with RunLoop::post; a block must not touch
// main-thread state itself.
class Queue {
public:
    virtual ~Queue() = default;
    virtual const std::string& label() const = 0;
    // May be called from any thread.
    virtual void async(std::function<void()> block) = 0;
};

// Makes the program's queues. The factory keeps every queue it made alive until it is itself
// destroyed, so a queue outlives the blocks submitted to it.
class Queues {
public:
    virtual ~Queues() = default;
    // A private serial queue, e.g. "<bundle id>.accessibility".
    virtual std::shared_ptr<Queue> makeSerialQueue(std::string label, QualityOfService qos) = 0;
    // The shared global queue of a quality of service.
    virtual Queue& global(QualityOfService qos) = 0;
};

}  // namespace tamsel::platform
