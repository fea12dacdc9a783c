#pragma once

#include "platform/Allocator.h"

namespace tamsel::host {

// glibc's allocator: malloc_trim(0) gives free memory at the top of every arena back, after the
// buffers the image store keeps for reuse.
class MallocTrimAllocator final : public platform::Allocator {
public:
    void relievePressure() override;
};

}  // namespace tamsel::host
