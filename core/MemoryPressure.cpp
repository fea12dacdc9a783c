/*
 * Maps a kernel level number to its enum case by exact match, so 3 gives none.
 */
#include "core/MemoryPressure.h"

namespace tamsel {

std::optional<MemoryPressure> memoryPressure(int kernelLevel) {
    switch (kernelLevel) {
        case 1: return MemoryPressure::normal;
        case 2: return MemoryPressure::warning;
        case 4: return MemoryPressure::critical;
        default: return std::nullopt;
    }
}

}  // namespace tamsel
