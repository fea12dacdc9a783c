/*
 * Relieves allocator pressure on a repeating timer, after a short delay, or at once. The timer and
 * the delayed item are independent: each is cancelled on its own, and stopping ends both.
 */
#include "app/shell/support/MemoryTrim.h"

namespace tamsel {

MemoryTrim::~MemoryTrim() {
    if (timer_) timer_->invalidate();
    if (pending_) pending_->cancel();
}

void MemoryTrim::startMemoryTrim() {
    if (timer_) return;
    // The tick needs nothing of this object but the allocator, which outlives it.
    timer_ = mainLoop_.scheduleTimer(interval, true, [&allocator = allocator_] { allocator.relievePressure(); },
                                     tolerance);
}

void MemoryTrim::stopMemoryTrim() {
    if (timer_) timer_->invalidate();
    if (pending_) pending_->cancel();
    // Dropping the timer is what lets startMemoryTrim schedule again, since it returns early while
    // one is held.
    timer_.reset();
    pending_.reset();
}

void MemoryTrim::trimMemorySoon() {
    if (pending_) pending_->cancel();
    pending_ = mainLoop_.postAfter(deferral, [&allocator = allocator_] { allocator.relievePressure(); });
}

void MemoryTrim::trimMemoryNow() { allocator_.relievePressure(); }

}  // namespace tamsel
