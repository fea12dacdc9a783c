#include "core/RelativeAge.h"

#include <cmath>

#include "core/Localization.h"

namespace tamsel {

RelativeAge::RelativeAge(Date date, Date now) {
    const double interval = now.timeIntervalSince(date);
    // A date in the future, or one that is not a number, is "just now".
    if (!(interval >= 3600)) return;
    if (interval < 86400) {
        kind = Kind::hours;
        count = static_cast<int64_t>(interval / 3600);
        return;
    }
    kind = Kind::days;
    // A date far outside any real range must not overflow the count.
    const double days = std::trunc(interval / 86400);
    count = days >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(days);
}

std::string RelativeAge::text() const {
    switch (kind) {
        case Kind::hours: return trf("%ld hours ago", {count});
        case Kind::days: return trf("%ld days ago", {count});
        case Kind::justNow: break;
    }
    return tr("Just now");
}

}  // namespace tamsel
