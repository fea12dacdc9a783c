/*
 * Runs queued work items and timers against a virtual clock that advance() and block() move.
 * Entries are ordered by due time and then by submission number; advance() takes them one at a
 * time through runOne(), which moves the clock to the due time and calls out with the lock
 * released. Wall time is that clock plus an offset. Other threads may submit work, and an
 * installed wake-up call tells the loop's driver about it.
 */
#include "platform/sim/VirtualRunLoop.h"

#include <algorithm>
#include <cmath>

#include <unicode/timezone.h>

#include "platform/sim/DeterministicExecutor.h"

namespace tamsel::sim {

using platform::RunLoopMode;

VirtualRunLoop::VirtualRunLoop(Date start)
    : wallOffset_(start.secondsSinceReferenceDate - static_cast<double>(uptimeNs_) / 1e9),
      mainThread_(std::this_thread::get_id()) {}

// Other threads may have submitted work; taking the lock orders their writes before the queue
// goes, also for checkers that cannot see how those threads were joined.
VirtualRunLoop::~VirtualRunLoop() {
    // Declared before the guard and so destroyed after it: the entries are released with the mutex
    // free.
    std::map<Key, Entry> left;
    std::lock_guard lock(mutex_);
    left.swap(pending_);
}

int64_t VirtualRunLoop::nanoseconds(double seconds) {
    if (!(seconds > 0)) return 0;  // negative and NaN delays mean "now"
    return static_cast<int64_t>(std::llround(seconds * 1e9));
}

Date VirtualRunLoop::now() const {
    std::lock_guard lock(mutex_);
    return Date{wallOffset_ + static_cast<double>(uptimeNs_) / 1e9};
}

double VirtualRunLoop::uptime() const {
    std::lock_guard lock(mutex_);
    return static_cast<double>(uptimeNs_) / 1e9;
}

int VirtualRunLoop::secondsFromGMT(Date date) const {
    std::lock_guard lock(mutex_);
    if (zoneRules_) {
        int32_t raw = 0;
        int32_t saving = 0;
        UErrorCode status = U_ZERO_ERROR;
        // ICU takes milliseconds since 1970 and returns both parts in milliseconds: 3,600,000 raw
        // plus 3,600,000 saving gives 7200 seconds.
        zoneRules_->getOffset(date.unixSeconds() * 1000.0, false, raw, saving, status);
        if (U_SUCCESS(status)) return (raw + saving) / 1000;
    }
    // The table is sorted, so the last start at or before the date wins. With 3600 from the
    // beginning and 7200 from 1000, date 500 gives 3600 and date 1500 gives 7200.
    int offset = zoneOffsets_.front().second;
    for (const auto& [from, seconds] : zoneOffsets_)
        if (date.secondsSinceReferenceDate >= from) offset = seconds;
    return offset;
}

std::string VirtualRunLoop::timeZoneIdentifier() const {
    std::lock_guard lock(mutex_);
    return timeZone_;
}

std::string VirtualRunLoop::localeIdentifier() const {
    std::lock_guard lock(mutex_);
    return locale_;
}

void VirtualRunLoop::setNow(Date date) {
    std::lock_guard lock(mutex_);
    // Only the offset changes, so uptime and due times stay as they are and no timer comes due
    // through it.
    wallOffset_ = date.secondsSinceReferenceDate - static_cast<double>(uptimeNs_) / 1e9;
}

void VirtualRunLoop::setTimeZone(std::string identifier, int secondsFromGMT) {
    std::lock_guard lock(mutex_);
    timeZone_ = std::move(identifier);
    // One entry that starts before any real date replaces all earlier transitions. The rules must
    // go too, since secondsFromGMT() prefers them to this table.
    zoneOffsets_ = {{-1e300, secondsFromGMT}};
    zoneRules_.reset();
}

void VirtualRunLoop::followTimeZone(std::string identifier) {
    std::shared_ptr<const icu::TimeZone> rules(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
    std::lock_guard lock(mutex_);
    timeZone_ = std::move(identifier);
    zoneRules_ = std::move(rules);
}

void VirtualRunLoop::addTimeZoneTransition(Date from, int secondsFromGMT) {
    std::lock_guard lock(mutex_);
    zoneOffsets_.emplace_back(from.secondsSinceReferenceDate, secondsFromGMT);
    // The sort is stable so that, of two transitions with the same start, the one added later
    // stays last and wins.
    std::stable_sort(zoneOffsets_.begin(), zoneOffsets_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

void VirtualRunLoop::setLocale(std::string identifier) {
    std::lock_guard lock(mutex_);
    locale_ = std::move(identifier);
}

bool VirtualRunLoop::isDead(const Entry& entry) {
    if (const auto* timer = std::get_if<TimerEntry>(&entry)) return !timer->timer->isValid();
    return std::get<std::shared_ptr<platform::WorkItem>>(entry)->isCancelled();
}

bool VirtualRunLoop::schedule(int64_t due, Entry entry) {
    // Cancelled work and invalidated timers would otherwise stay until they fall due (a
    // debounce re-created at every change piles up); dropping them whenever the queue has
    // doubled keeps the cost linear.
    if (pending_.size() >= purgeAt_) {
        std::erase_if(pending_, [](const auto& kv) { return isDead(kv.second); });
        // With 100 live entries left, the next sweep waits until there are 200; the floor of 64
        // spares small queues.
        purgeAt_ = std::max<size_t>(64, 2 * pending_.size());
    }
    pending_.emplace(Key{due, ++sequence_}, std::move(entry));
    // The caller holds the mutex, so it gets only the answer here and calls wake() after
    // unlocking. While advance() runs, no wake-up is asked for.
    return advancing_ == 0 && waking_;
}

void VirtualRunLoop::wake(bool needed) {
    if (!needed) return;
    // Held while the call runs, so that once `setWakeUp` has replaced it no thread is still in
    // the old one (its owner may be gone).
    std::lock_guard lock(wakeMutex_);
    if (wakeUp_) wakeUp_();
}

void VirtualRunLoop::submit(std::shared_ptr<platform::WorkItem> item) {
    bool needed;
    {
        std::lock_guard lock(mutex_);
        needed = schedule(uptimeNs_, std::move(item));
    }
    wake(needed);
}

void VirtualRunLoop::submitAfter(double seconds, std::shared_ptr<platform::WorkItem> item) {
    bool needed;
    {
        std::lock_guard lock(mutex_);
        needed = schedule(uptimeNs_ + nanoseconds(seconds), std::move(item));
    }
    wake(needed);
}

void VirtualRunLoop::addTimer(std::shared_ptr<platform::Timer> timer, RunLoopMode mode) {
    bool needed;
    {
        std::lock_guard lock(mutex_);
        // Worked out first, because the next line moves the timer pointer away.
        const int64_t due = uptimeNs_ + nanoseconds(timer->interval());
        needed = schedule(due, TimerEntry{std::move(timer), mode});
    }
    wake(needed);
}

void VirtualRunLoop::setWakeUp(std::function<void()> wakeUp) {
    // This order matters: a wake-up call runs under wakeMutex_ and may query the loop, which takes
    // mutex_. Locking the other way round could deadlock.
    std::lock_guard wakeLock(wakeMutex_);
    std::lock_guard lock(mutex_);
    waking_ = static_cast<bool>(wakeUp);
    wakeUp_ = std::move(wakeUp);
}

std::optional<double> VirtualRunLoop::secondsUntilNextDue() const {
    std::lock_guard lock(mutex_);
    for (const auto& [key, entry] : pending_) {
        // Passes over what runOne() would not run now, so a driver does not wake for a held-back
        // timer.
        if (isDead(entry) || blocked(entry)) continue;
        return static_cast<double>(std::max<int64_t>(0, key.first - uptimeNs_)) / 1e9;
    }
    return std::nullopt;
}

RunLoopMode VirtualRunLoop::currentMode() const {
    std::lock_guard lock(mutex_);
    return modes_.back();
}

void VirtualRunLoop::enterMode(RunLoopMode mode) {
    std::lock_guard lock(mutex_);
    modes_.push_back(mode == RunLoopMode::common ? RunLoopMode::defaultMode : mode);
}

void VirtualRunLoop::exitMode() {
    bool needed;
    {
        std::lock_guard lock(mutex_);
        // The bottom mode is kept, so that back() has an element to return.
        if (modes_.size() > 1) modes_.pop_back();
        // Timers held back by the mode may run now.
        needed = advancing_ == 0 && waking_;
    }
    wake(needed);
}

bool VirtualRunLoop::isMainThread() const {
    // A block run by the deterministic executor counts as off the main thread, even when it runs
    // on that thread.
    return std::this_thread::get_id() == mainThread_ && !DeterministicExecutor::isRunningBlock();
}

bool VirtualRunLoop::blocked(const Entry& entry) const {
    const auto* timer = std::get_if<TimerEntry>(&entry);
    return timer && timer->mode != RunLoopMode::common && timer->mode != modes_.back();
}

// Runs the earliest runnable entry due at or before `limit`; false when there is none.
bool VirtualRunLoop::runOne(int64_t limit) {
    std::unique_lock lock(mutex_);
    for (auto it = pending_.begin(); it != pending_.end() && it->first.first <= limit;) {
        if (isDead(it->second)) {
            it = pending_.erase(it);
            continue;
        }
        if (blocked(it->second)) {
            ++it;
            continue;
        }
        const int64_t due = it->first.first;
        // Taken out of the map before the call, since the work may add or purge entries and leave
        // the iterator invalid.
        Entry entry = std::move(it->second);
        pending_.erase(it);
        // An entry that is overdue after block() has a due time behind the clock, which must not
        // go back.
        uptimeNs_ = std::max(uptimeNs_, due);
        if (auto* timer = std::get_if<TimerEntry>(&entry)) {
            if (timer->timer->repeats()) {
                // Keep the rhythm: skip the fires that were missed, fire once now.
                const int64_t interval = std::max<int64_t>(nanoseconds(timer->timer->interval()), 100'000);
                // Due at 10 s with a 1 s interval and the clock at 13.5 s, three fires were missed
                // and the next falls at 14 s. The interval's floor of 0.1 ms prevents a division
                // by zero and an endless loop at one instant.
                const int64_t missed = (uptimeNs_ - due) / interval;
                schedule(due + (missed + 1) * interval, *timer);
            }
            auto fire = timer->timer;
            // Unlocked so that the timer may submit work or call advance() itself.
            lock.unlock();
            fire->fire();
        } else {
            auto item = std::get<std::shared_ptr<platform::WorkItem>>(std::move(entry));
            lock.unlock();
            item->perform();
        }
        return true;
    }
    return false;
}

void VirtualRunLoop::advance(double seconds) {
    int64_t target;
    {
        std::lock_guard lock(mutex_);
        // The target is fixed before anything runs. Work added on the way still runs in this call
        // if it falls due by then.
        target = uptimeNs_ + nanoseconds(seconds);
        ++advancing_;
    }
    while (runOne(target)) {
    }
    std::lock_guard lock(mutex_);
    // A nested advance() or a block() may already have carried the clock past the target.
    uptimeNs_ = std::max(uptimeNs_, target);
    --advancing_;
}

// Runs what is due now, including undelayed work that this work submits; later entries stay
// queued.
void VirtualRunLoop::runUntilIdle() { advance(0); }

void VirtualRunLoop::block(double seconds) {
    std::lock_guard lock(mutex_);
    // Moves the clock without running anything, as a busy main thread would; entries passed over
    // run at the next advance().
    uptimeNs_ += nanoseconds(seconds);
}

size_t VirtualRunLoop::pendingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(pending_.begin(), pending_.end(), [](const auto& kv) { return !isDead(kv.second); }));
}

}  // namespace tamsel::sim
