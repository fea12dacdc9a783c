#pragma once

namespace tamsel {

// Detects a crash loop across launches. The shell keeps it in its user defaults, applies
// beginLaunch() at every launch and stores the result at once, and resets it once the launch
// has gone well and again on a clean quit.
struct LaunchGuard {
    // Launches in a row that did not end cleanly.
    int consecutiveFailures = 0;
    // A launch has started and has not yet been marked as good.
    bool launchInProgress = false;

    static constexpr int crashLoopThreshold = 2;

    // Counts the previous launch as failed when it never reached reset(), marks this launch as
    // in progress and returns whether the launches now form a crash loop.
    bool beginLaunch();
    void reset();

    friend bool operator==(const LaunchGuard&, const LaunchGuard&) = default;
};

}  // namespace tamsel
