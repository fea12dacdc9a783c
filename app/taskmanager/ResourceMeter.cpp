/*
 * Samples in a circle: `sample` reads the kernel figures on the serial queue, and `apply` turns
 * them into shares back on the main loop. `reading_` is set from one to the other, so a timer tick
 * during a slow read is skipped. The weak `alive_` token drops a result that arrives after the
 * meter is gone.
 */
#include "app/taskmanager/ResourceMeter.h"

#include "app/taskmanager/SystemSampler.h"
#include "platform/ProcessInfo.h"
#include "platform/Queue.h"
#include "platform/RunLoop.h"

namespace tamsel {

ResourceMeter::ResourceMeter(const platform::Platform& platform)
    : platform_(platform), sampler_(std::make_shared<SystemSampler>(*platform.kernel)) {
    const auto bundleID = platform.processInfo->mainBundle().identifier().value_or("");
    queue_ = platform.queues->makeSerialQueue(bundleID + ".resourcemeter", platform::QualityOfService::utility);
}

ResourceMeter::~ResourceMeter() {
    work_.end();
    if (timer_) timer_->invalidate();
}

const std::string& ResourceMeter::queueLabel() const { return queue_->label(); }

void ResourceMeter::setActive(bool active) {
    if (active == isActive()) return;
    if (active) {
        sample();
        timer_ = platform_.mainLoop->scheduleTimer(interval, true, [this, alive = std::weak_ptr<int>(alive_)] {
            if (alive.lock()) sample();
        });
        return;
    }
    timer_->invalidate();
    timer_.reset();
    // Otherwise the next switching on would compare with these old ticks and average over the
    // whole time off.
    lastTicks_.clear();
    cpu_.reset();
    memory_.reset();
    published.emit();
}

void ResourceMeter::sample() {
    if (reading_) return;
    reading_ = true;
    auto* mainLoop = platform_.mainLoop;
    work_.async(*queue_, [this, mainLoop, sampler = sampler_, alive = std::weak_ptr<int>(alive_)] {
        auto ticks = sampler->cpuTicks();
        const uint64_t used = sampler->memoryUsed();
        const uint64_t total = sampler->memoryTotal();
        mainLoop->post([this, alive, ticks = std::move(ticks), total, used] {
            if (alive.lock()) apply(ticks, total, used);
        });
    });
}

void ResourceMeter::apply(const std::vector<CPUTicks>& ticks, uint64_t total, uint64_t used) {
    reading_ = false;
    // Switched off during the read: applying the result would bring back the shares just cleared.
    if (!isActive()) return;
    // Usage is the difference of two tick counts, so a first sample yields memory only.
    if (!lastTicks_.empty()) cpu_ = SystemCPU::usage(lastTicks_, ticks).first;
    lastTicks_ = ticks;
    memory_ = total == 0 ? std::nullopt : std::optional<double>(static_cast<double>(used) / static_cast<double>(total));
    published.emit();
    if (onUpdate) onUpdate();
}

}  // namespace tamsel
