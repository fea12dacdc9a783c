#pragma once

#include <cstdint>

namespace tamsel {

// Increases of kernel counters between two readings.
namespace CounterDelta {

// A counter the kernel keeps in 32 bits: a smaller reading means it wrapped once. Both
// readings must fit in 32 bits.
uint64_t wrapping32(uint64_t from, uint64_t to);

// A 64-bit counter: a smaller reading (a reset or a device that went away) counts as no increase.
uint64_t clamped(uint64_t from, uint64_t to);

}  // namespace CounterDelta

}  // namespace tamsel
