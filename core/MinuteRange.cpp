/*
 * Clamps a daily window's ends and tests minutes against it.
 */
#include "core/MinuteRange.h"

#include <algorithm>

namespace tamsel {

MinuteRange::MinuteRange(int start, int end) : start(std::clamp(start, 0, 1439)), end(std::clamp(end, 0, 1439)) {}

bool MinuteRange::contains(int minute) const {
    if (start == end) return true;
    if (start < end) return start <= minute && minute < end;
    // From 1320 to 360, minute 1380 passes the first test, 100 the second and 720 neither.
    return minute >= start || minute < end;
}

}  // namespace tamsel
