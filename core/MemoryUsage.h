#pragma once

#include <cstdint>

namespace tamsel {

namespace MemoryUsage {

// Memory in use from virtual-memory page counts: app memory (internal less purgeable), wired
// and compressed pages.
uint64_t usedBytes(uint64_t pageSize, uint64_t internalPages, uint64_t purgeablePages, uint64_t wiredPages,
                   uint64_t compressedPages);

}  // namespace MemoryUsage

}  // namespace tamsel
