#pragma once

#include <memory>

#include "core/Date.h"
#include "core/Signal.h"
#include "platform/Platform.h"
#include "platform/RunLoop.h"

namespace tamsel {

// The time every bar's clock shows, and whether the maker's companion applications are
// installed (read by the tray). One instance, owned by the coordinator and shared by all bars.
// `now` changes only when the shown minute changes or the clock jumped, so the bars redraw
// about once a minute. Main thread only.
class TaskbarStatus {
public:
    static constexpr double tickInterval = 5.0;

    // Takes the current date and looks once for the companion applications: one installed or
    // removed later is noticed at the next launch.
    explicit TaskbarStatus(const platform::Platform& platform);
    ~TaskbarStatus();
    TaskbarStatus(const TaskbarStatus&) = delete;
    TaskbarStatus& operator=(const TaskbarStatus&) = delete;

    Published<Date> now;
    // The companion audio utility is installed.
    Published<bool> tamselKitInstalled;
    // At least one companion application is installed.
    Published<bool> hasTamselApps;

    // Starts the 5 s clock timer, replacing a running one; the first tick comes one interval
    // later.
    void startClock();
    // Takes the current date when its minute differs from the shown one or it lies more than
    // 60 s away.
    void tick();

    const std::shared_ptr<platform::Timer>& timer() const { return timer_; }

private:
    platform::Platform platform_;
    std::shared_ptr<platform::Timer> timer_;
    // Lets the timer's block tell that the status is gone.
    std::shared_ptr<TaskbarStatus*> self_ = std::make_shared<TaskbarStatus*>(this);
};

}  // namespace tamsel
