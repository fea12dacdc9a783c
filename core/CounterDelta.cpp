/*
 * Subtracts counter readings without letting a smaller second reading underflow.
 */
#include "core/CounterDelta.h"

namespace tamsel::CounterDelta {

uint64_t wrapping32(uint64_t from, uint64_t to) {
    if (to >= from) return to - from;
    // From 4294967290 to 5: 6 steps to the wrap, then 5, makes 11.
    return (uint64_t{1} << 32) - from + to;
}

uint64_t clamped(uint64_t from, uint64_t to) { return to >= from ? to - from : 0; }

}  // namespace tamsel::CounterDelta
