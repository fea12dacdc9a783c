/*
 * Computes which item of the switcher's grid gets selected, treating the grid as a flat index
 * filled row by row.
 */
#include "core/SwitcherNavigation.h"

#include <algorithm>
#include <cstdint>

namespace tamsel::SwitcherNavigation {

int initialSelection(int count, bool backward) {
    if (count < 2) return 0;
    return backward ? count - 1 : 1;
}

int step(int from, int by, int count) {
    if (count < 1) return 0;
    // Wide arithmetic, so a large step cannot overflow before it wraps.
    const int64_t n = count;
    // A C++ remainder takes the sign of the dividend, hence the second reduction: from 0 by -1
    // among 5 gives -1, then 4.
    return static_cast<int>(((static_cast<int64_t>(from) + by) % n + n) % n);
}

int moveRow(int from, int rows, int columns, int count) {
    if (count < 1 || columns < 1) return 0;
    const int64_t target = static_cast<int64_t>(from) + static_cast<int64_t>(rows) * columns;
    if (target < 0) return from;
    if (target < count) return static_cast<int>(target);
    // Ten items in four columns put the last row's start at 8: one row down from 6 lands on 9,
    // while 8 stays.
    const int lastRowStart = ((count - 1) / columns) * columns;
    return from < lastRowStart ? count - 1 : from;
}

int columns(int count, int maximum) { return std::max(std::min(count, maximum), 1); }

}  // namespace tamsel::SwitcherNavigation
