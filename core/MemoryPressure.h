#pragma once

#include <optional>

namespace tamsel {

// The kernel's memory-pressure levels, with its level numbers.
enum class MemoryPressure { normal = 1, warning = 2, critical = 4 };

// The case of a kernel level number; none for any other number.
std::optional<MemoryPressure> memoryPressure(int kernelLevel);

}  // namespace tamsel
