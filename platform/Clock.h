#pragma once

#include <string>

#include "core/Date.h"

namespace tamsel::platform {

// Wall time, monotonic uptime and the local calendar. Scheduling on the main run loop counts in
// uptime, so setting the wall clock back or jumping it never moves a timer or a delayed post.
class Clock {
public:
    virtual ~Clock() = default;

    // Wall time.
    virtual Date now() const = 0;
    // Seconds since an arbitrary start; never goes back.
    virtual double uptime() const = 0;

    // Seconds east of UTC of the local time zone at `date`, daylight saving included.
    virtual int secondsFromGMT(Date date) const = 0;
    // "Europe/Berlin", "Asia/Seoul", ...
    virtual std::string timeZoneIdentifier() const = 0;
    // The user's locale, "en_US", "ko_KR", ...
    virtual std::string localeIdentifier() const = 0;
};

// Minute of the local day (0 ... 1439) at `date`.
inline int minuteOfDay(const Clock& clock, Date date) {
    const double local = date.unixSeconds() + clock.secondsFromGMT(date);
    const long long minutes = static_cast<long long>(local >= 0 ? local / 60 : local / 60 - 1);
    return static_cast<int>(((minutes % 1440) + 1440) % 1440);
}

}  // namespace tamsel::platform
