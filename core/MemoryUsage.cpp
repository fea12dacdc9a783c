/*
 * Adds the page counts before one multiplication by the page size.
 */
#include "core/MemoryUsage.h"

namespace tamsel::MemoryUsage {

uint64_t usedBytes(uint64_t pageSize, uint64_t internalPages, uint64_t purgeablePages, uint64_t wiredPages,
                   uint64_t compressedPages) {
    // Unsigned subtraction would wrap if purgeable exceeded internal, so app pages stop at 0.
    const uint64_t appPages = internalPages > purgeablePages ? internalPages - purgeablePages : 0;
    return (appPages + wiredPages + compressedPages) * pageSize;
}

}  // namespace tamsel::MemoryUsage
