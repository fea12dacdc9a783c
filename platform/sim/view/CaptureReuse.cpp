/*
 * Looks up a window's last capture by serial, shares its pixels if look and size still match, and
 * otherwise paints anew and records a weak reference for next time.
 */
#include "platform/sim/view/CaptureReuse.h"

#include <algorithm>

namespace tamsel::sim {

platform::CapturedImage CaptureReuse::capture(const SimDesktop& desktop, const SimWindow& window, int width,
                                              int height) {
    const SceneWindow shown = sceneWindow(desktop, window);
    if (const auto last = last_.find(window.serial); last != last_.end()) {
        const Last& kept = last->second;
        if (kept.shown == shown && kept.width == width && kept.height == height) {
            // The lock fails once every holder has let go; control then falls through to a fresh
            // paint.
            if (auto pixels = kept.pixels.lock())
                return platform::CapturedImage{width, height, platform::CapturedPixels::sharing(std::move(pixels))};
        }
    }
    platform::CapturedImage image = capturedWindow(shown, width, height, &cache_);
    // A width or height of zero or less gives no pixels, so nothing is recorded.
    if (!image.pixels.empty()) {
        last_.insert_or_assign(window.serial, Last{shown, width, height, image.pixels.buffer()});
        if (last_.size() > sweepAt_) dropForgotten();
    }
    return image;
}

// Entries whose capture nobody holds any more, mostly of windows that closed.
void CaptureReuse::dropForgotten() {
    std::erase_if(last_, [](const auto& entry) { return entry.second.pixels.expired(); });
    // With 100 survivors the next sweep waits for 201 entries, which spreads the cost of full
    // scans.
    sweepAt_ = std::max<size_t>(64, 2 * last_.size());
}

}  // namespace tamsel::sim
