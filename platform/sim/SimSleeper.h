#pragma once

#include <functional>
#include <mutex>

#include "platform/Sleeper.h"

namespace tamsel::sim {

// A pause on the simulated Mac answers at once: the waiter (the virtual clock's block, set by
// the Mac) moves time on as a blocked thread would see it. Counts the pauses and their time.
class SimSleeper final : public platform::Sleeper {
public:
    void sleep(double seconds) override {
        std::function<void(double)> waiter;
        {
            std::lock_guard lock(mutex_);
            ++pauses_;
            slept_ += seconds;
            waiter = waiter_;
        }
        if (waiter) waiter(seconds);
    }
    void setWaiter(std::function<void(double seconds)> waiter) {
        std::lock_guard lock(mutex_);
        waiter_ = std::move(waiter);
    }
    int pauses() const {
        std::lock_guard lock(mutex_);
        return pauses_;
    }
    double slept() const {
        std::lock_guard lock(mutex_);
        return slept_;
    }

private:
    mutable std::mutex mutex_;
    std::function<void(double)> waiter_;
    int pauses_ = 0;
    double slept_ = 0;
};

}  // namespace tamsel::sim
