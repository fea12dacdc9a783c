/*
 * Releases the kept image buffers first, so malloc_trim can return their memory too.
 */
#include "platform/host/MallocTrimAllocator.h"

#include <malloc.h>

#include "platform/ImageMemory.h"

namespace tamsel::host {

void MallocTrimAllocator::relievePressure() {
    platform::ImageMemory::shared().releaseKept();
    malloc_trim(0);
}

}  // namespace tamsel::host
