#pragma once

namespace tamsel::platform {

// Blocks the calling thread for a while (usleep), for the few reads that poll another process
// in short steps.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleep(double seconds) = 0;
};

}  // namespace tamsel::platform
