#pragma once

#include "platform/Allocator.h"

namespace tamsel::sim {

// Counts the pressure reliefs.
class SimAllocator final : public platform::Allocator {
public:
    void relievePressure() override { ++reliefs; }
    int reliefs = 0;
};

}  // namespace tamsel::sim
