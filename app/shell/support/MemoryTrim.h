#pragma once

#include <memory>

#include "platform/Allocator.h"
#include "platform/RunLoop.h"

namespace tamsel {

// Hands freed memory back to the system: every 120 s (tolerance 30 s) once started, and 1.5 s
// after the last request when large panels close. One per process, owned by the coordinator;
// its timer and pending trim stop with it.
class MemoryTrim {
public:
    static constexpr double interval = 120;
    static constexpr double tolerance = 30;
    static constexpr double deferral = 1.5;

    MemoryTrim(platform::RunLoop& mainLoop, platform::Allocator& allocator)
        : mainLoop_(mainLoop), allocator_(allocator) {}
    ~MemoryTrim();
    MemoryTrim(const MemoryTrim&) = delete;
    MemoryTrim& operator=(const MemoryTrim&) = delete;

    // Starts the repeating trim; a second call does nothing.
    void startMemoryTrim();
    // Ends the repeating trim and a pending deferred one (the owner stops).
    void stopMemoryTrim();
    // Replaces a pending deferred trim with one 1.5 s from now.
    void trimMemorySoon();
    void trimMemoryNow();

private:
    platform::RunLoop& mainLoop_;
    platform::Allocator& allocator_;
    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<platform::WorkItem> pending_;
};

}  // namespace tamsel
