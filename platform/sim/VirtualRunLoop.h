#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <unicode/uversion.h>

#include "platform/Clock.h"
#include "platform/RunLoop.h"

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace tamsel::sim {

// The clock and main run loop of the simulated Mac in one object. Nothing happens by itself:
// a test moves time with `advance`, which runs every work item and timer that falls due, in
// time order (equal times in submission order), with `now()` and `uptime()` reading the due
// time of the item that runs. `runUntilIdle` runs what is due without moving time.
//
// Time is counted in whole nanoseconds, so 0.01 s steps add up exactly. Timers fire at their
// fire date; their tolerance is kept but never used. `setNow` jumps the wall clock only;
// scheduling follows uptime. `advance` may be called again from inside a work item (a modal
// panel or a tracking menu runs the loop nested).
class VirtualRunLoop final : public platform::Clock, public platform::RunLoop {
public:
    // Starts at `start` wall time (default 2025-01-06 09:00:00 UTC, a Monday), uptime 1000 s,
    // time zone "UTC", locale "en_US".
    explicit VirtualRunLoop(Date start = Date::fromUnix(1736154000));
    ~VirtualRunLoop() override;

    // Clock
    Date now() const override;
    double uptime() const override;
    int secondsFromGMT(Date date) const override;
    std::string timeZoneIdentifier() const override;
    std::string localeIdentifier() const override;

    // RunLoop
    void submit(std::shared_ptr<platform::WorkItem> item) override;
    void submitAfter(double seconds, std::shared_ptr<platform::WorkItem> item) override;
    void addTimer(std::shared_ptr<platform::Timer> timer, platform::RunLoopMode mode) override;
    platform::RunLoopMode currentMode() const override;
    void enterMode(platform::RunLoopMode mode) override;
    void exitMode() override;
    // True on the thread that made the loop, except while a simulated background queue runs.
    bool isMainThread() const override;

    // Moves time forward by `seconds`, running everything that falls due on the way.
    void advance(double seconds);
    // Runs everything due now, including work that it posts for now.
    void runUntilIdle();
    // A thread waits `seconds` (a call that times out): time moves on without running anything;
    // what fell due meanwhile runs late, at the next `advance` or `runUntilIdle`.
    void block(double seconds);

    // Jumps the wall clock (forward or back); timers and delayed work are not moved.
    void setNow(Date date);
    // The local time zone: `secondsFromGMT` from the start, then each transition from its date
    // on (daylight saving changes).
    void setTimeZone(std::string identifier, int secondsFromGMT);
    void addTimeZoneTransition(Date from, int secondsFromGMT);
    // The local time zone with its own daylight-saving rules, as the calendar knows them.
    void followTimeZone(std::string identifier);
    void setLocale(std::string identifier);

    // Work items and valid timers that wait (cancelled and invalidated ones are not counted).
    size_t pendingCount() const;

    // For a driver that moves the clock with real time and sleeps in between: the seconds until
    // the earliest work item or timer that could run in the current mode (0: due now), none
    // when nothing waits; and a call, on any thread, whenever work is scheduled outside
    // `advance`, so that the driver can wake earlier than it planned. The call must only hand
    // the news to the driver's thread; once `setWakeUp` returns, the previous call is not
    // running on any thread and is not made again.
    std::optional<double> secondsUntilNextDue() const;
    void setWakeUp(std::function<void()> wakeUp);

private:
    struct TimerEntry {
        std::shared_ptr<platform::Timer> timer;
        platform::RunLoopMode mode;
    };
    using Entry = std::variant<std::shared_ptr<platform::WorkItem>, TimerEntry>;
    using Key = std::pair<int64_t, uint64_t>;  // due (ns of uptime), submission order

    // Answers whether a driver should be woken (outside `advance`).
    bool schedule(int64_t due, Entry entry);
    void wake(bool needed);
    bool runOne(int64_t limit);
    bool blocked(const Entry& entry) const;
    static bool isDead(const Entry& entry);
    static int64_t nanoseconds(double seconds);

    mutable std::mutex mutex_;
    std::map<Key, Entry> pending_;
    uint64_t sequence_ = 0;
    size_t purgeAt_ = 64;  // the queue's size at which dead entries are dropped next
    int64_t uptimeNs_ = 1'000'000'000'000;
    double wallOffset_;  // wall seconds since 2001 minus uptime seconds
    std::vector<platform::RunLoopMode> modes_{platform::RunLoopMode::defaultMode};
    std::string timeZone_ = "UTC";
    std::vector<std::pair<double, int>> zoneOffsets_{{-1e300, 0}};  // from (seconds since 2001), offset
    std::shared_ptr<const icu::TimeZone> zoneRules_;  // when set, in place of zoneOffsets_
    std::string locale_ = "en_US";
    std::thread::id mainThread_;
    int advancing_ = 0;
    bool waking_ = false;  // under mutex_: a wake-up is set
    // Taken before mutex_ when both are held.
    std::mutex wakeMutex_;
    std::function<void()> wakeUp_;  // under wakeMutex_
};

}  // namespace tamsel::sim
