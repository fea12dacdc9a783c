#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Signal.h"
#include "core/SystemCPU.h"
#include "platform/Platform.h"
#include "platform/WorkGuard.h"

namespace tamsel {

namespace platform {
class Queue;
class Timer;
}  // namespace platform

class SystemSampler;

// The CPU and memory meter of the bar and the status item: while on, it reads the processors'
// ticks and the memory figures every 2.0 s on its own queue and publishes the machine's busy
// share and memory share. Main thread only, but for the reads on its queue.
class ResourceMeter {
public:
    static constexpr double interval = 2.0;

    explicit ResourceMeter(const platform::Platform& platform);
    ~ResourceMeter();
    ResourceMeter(const ResourceMeter&) = delete;
    ResourceMeter& operator=(const ResourceMeter&) = delete;

    // Busy share of the machine, 0...1: none until two samples were taken since switching on.
    std::optional<double> cpu() const { return cpu_; }
    // Memory in use over physical memory, 0...1: none before the first sample and while the
    // physical memory reads as 0.
    std::optional<double> memory() const { return memory_; }
    // Told after `cpu` and `memory` were assigned: after each applied sample and on switching off.
    Signal<> published;
    // Called after each applied sample.
    std::function<void()> onUpdate;

    // On exactly while its timer runs.
    bool isActive() const { return timer_ != nullptr; }
    void setActive(bool active);
    // Takes a sample unless one is being taken.
    void sample();
    // One sample back on the main thread: per-processor ticks, physical and used memory.
    void apply(const std::vector<CPUTicks>& ticks, uint64_t total, uint64_t used);

    const std::string& queueLabel() const;

private:
    platform::Platform platform_;
    std::shared_ptr<SystemSampler> sampler_;
    std::shared_ptr<platform::Queue> queue_;
    std::shared_ptr<platform::Timer> timer_;
    std::vector<CPUTicks> lastTicks_;
    bool reading_ = false;
    std::optional<double> cpu_;
    std::optional<double> memory_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::WorkGuard work_;  // the samples on `queue_`
};

}  // namespace tamsel
