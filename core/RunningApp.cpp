/*
 * Picks a process's grouping key, preferring a present bundleID, even an empty one.
 */
#include "core/RunningApp.h"

namespace tamsel {

std::string RunningApp::appKey() const {
    if (bundleID) return *bundleID;
    return "pid:" + std::to_string(processID);
}

}  // namespace tamsel
