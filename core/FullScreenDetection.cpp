/*
 * Decides per display whether it is covered, first by the frontmost application's windows and then
 * by the topmost normal window of another process. The second test takes the first match in the
 * list, so it depends on the windows being ordered front to back. Both tests share the small
 * predicates below, and the process's own windows count in neither.
 */
#include "core/FullScreenDetection.h"

#include <algorithm>

namespace tamsel::FullScreenDetection {

namespace {

constexpr double minimumAlpha = 0.01;
constexpr double minimumSide = 50;

bool visible(const ScreenWindow& w) { return w.alpha > minimumAlpha; }
bool applicationLayer(const ScreenWindow& w) { return w.layer >= 0 && w.layer <= 999; }
bool largeEnough(const ScreenWindow& w) {
    return w.bounds.width() >= minimumSide && w.bounds.height() >= minimumSide;
}

// With a tolerance of 2, a window 1078 high at y 0 still covers a display 1080 high, since its
// grown bounds run from -2 to 1080.
bool covers(const ScreenWindow& w, const Rect& frame, double tolerance) {
    return w.bounds.insetBy(-tolerance, -tolerance).contains(frame);
}

}  // namespace

std::set<std::string> coveredDisplays(const std::vector<ScreenWindow>& windows,
                                      const std::vector<DisplayArea>& displays, int32_t ownProcessID,
                                      std::optional<int32_t> frontmostProcessID, double tolerance) {
    std::set<std::string> covered;
    // Our own panels never count as the frontmost application's full-screen window.
    const bool frontmostTest = frontmostProcessID && *frontmostProcessID != ownProcessID;
    for (const auto& display : displays) {
        const Rect& f = display.frame;
        // A frame without area would lie inside almost any window around it, so it is never
        // reported as covered.
        if (!(f.width() > 0) || !(f.height() > 0)) continue;

        if (frontmostTest &&
            std::any_of(windows.begin(), windows.end(), [&](const ScreenWindow& w) {
                // Any layer from 0 to 999 will do here, and the window need not be in front of the
                // others.
                return w.processID == *frontmostProcessID && applicationLayer(w) && visible(w) &&
                       covers(w, f, tolerance);
            })) {
            covered.insert(display.id);
            continue;
        }

        // Only the topmost normal window on this display decides: a smaller one in front of a
        // borderless full-screen window means the display is in use.
        const auto topmost = std::find_if(windows.begin(), windows.end(), [&](const ScreenWindow& w) {
            // Tiny or nearly transparent windows are passed over, so they cannot hide a
            // full-screen window behind them.
            return w.layer == 0 && w.processID != ownProcessID && visible(w) && largeEnough(w) &&
                   w.bounds.intersectionArea(f) > 0;
        });
        if (topmost != windows.end() && covers(*topmost, f, tolerance)) covered.insert(display.id);
    }
    return covered;
}

// Areas of several windows are not added up: for a 1000 by 800 rect and a fraction of 0.9, a
// single window must overlap 720000, and two halves side by side give false.
bool appCovers(int32_t processID, const std::vector<ScreenWindow>& windows, const Rect& rect, double fraction) {
    const double area = rect.width() * rect.height();
    if (!(area > 0) || windows.empty()) return false;
    const double needed = area * fraction;
    return std::any_of(windows.begin(), windows.end(), [&](const ScreenWindow& w) {
        return w.processID == processID && applicationLayer(w) && visible(w) && largeEnough(w) &&
               w.bounds.intersectionArea(rect) >= needed;
    });
}

}  // namespace tamsel::FullScreenDetection
