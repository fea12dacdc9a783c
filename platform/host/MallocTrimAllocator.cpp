#include "platform/host/MallocTrimAllocator.h"

#include <malloc.h>

namespace tamsel::host {

void MallocTrimAllocator::relievePressure() { malloc_trim(0); }

}  // namespace tamsel::host
