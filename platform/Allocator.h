#pragma once

namespace tamsel::platform {

// The system allocator.
class Allocator {
public:
    virtual ~Allocator() = default;
    // Gives back to the system as much free memory as the allocator can, from all its zones.
    virtual void relievePressure() = 0;
};

}  // namespace tamsel::platform
