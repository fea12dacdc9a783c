/*
 * Passes each unexpected presentation to one process-wide handler, or prints it and aborts when
 * none is set.
 */
#include "platform/sim/Unexpected.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tamsel::sim {

namespace {
std::mutex reporterMutex;
UnexpectedHandler& reporter() {
    static UnexpectedHandler installed;
    return installed;
}
}  // namespace

void setUnexpectedReporter(UnexpectedHandler handler) {
    std::lock_guard lock(reporterMutex);
    reporter() = std::move(handler);
}

void reportUnexpected(const std::string& what) {
    UnexpectedHandler handler;
    {
        std::lock_guard lock(reporterMutex);
        // Copied so that the handler runs with the mutex free and may itself call
        // setUnexpectedReporter().
        handler = reporter();
    }
    if (handler) {
        handler(what);
        return;
    }
    std::fprintf(stderr, "unexpected presentation: %s\n", what.c_str());
    std::abort();
}

}  // namespace tamsel::sim
