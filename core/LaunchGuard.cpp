/*
 * Counts a launch as failed when the next begins with no reset between them; with a threshold of
 * 2, the third such launch in a row reports a loop.
 */
#include "core/LaunchGuard.h"

namespace tamsel {

bool LaunchGuard::beginLaunch() {
    if (launchInProgress) ++consecutiveFailures;
    launchInProgress = true;
    return consecutiveFailures >= crashLoopThreshold;
}

void LaunchGuard::reset() {
    consecutiveFailures = 0;
    launchInProgress = false;
}

}  // namespace tamsel
