/*
 * Publishes the current date at minute granularity from a repeating main-loop timer, along with
 * two install flags read during construction. Until `startClock` is called, `now` keeps its
 * starting value unless `tick` is called directly.
 */
#include "app/taskbar/TaskbarStatus.h"

#include <cassert>
#include <cmath>

#include "app/tracking/LaunchHelpers.h"
#include "platform/Clock.h"

namespace tamsel {

TaskbarStatus::TaskbarStatus(const platform::Platform& platform)
    : now(platform.clock->now()),
      tamselKitInstalled(isApplicationInstalled(platform, companionAudioUtilityID)),
      hasTamselApps(!installedCompanionApps(platform).empty()),
      platform_(platform) {}

TaskbarStatus::~TaskbarStatus() {
    if (timer_) timer_->invalidate();
}

void TaskbarStatus::startClock() {
    if (timer_) timer_->invalidate();
    // The block holds only a weak pointer, so a firing after destruction locks nothing and does
    // nothing.
    std::weak_ptr<TaskbarStatus*> weak = self_;
    platform::RunLoop* loop = platform_.mainLoop;
    timer_ = loop->scheduleTimer(tickInterval, true, [weak, loop] {
        assert(loop->isMainThread());
        (void)loop;
        if (const auto self = weak.lock()) (*self)->tick();
    });
}

void TaskbarStatus::tick() {
    const platform::Clock& clock = *platform_.clock;
    const Date date = clock.now();
    const Date shown = now.get();
    // Only the minute within the hour is compared, so 10:05 and 11:05 count as equal; the 60 s
    // test below still catches that 3600 s jump.
    const bool sameMinute = platform::minuteOfDay(clock, date) % 60 == platform::minuteOfDay(clock, shown) % 60;
    if (sameMinute && std::abs(shown.timeIntervalSince(date)) <= 60) return;
    now.set(date);
}

}  // namespace tamsel
