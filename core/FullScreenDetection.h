#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/DisplayArea.h"
#include "core/Geometry.h"

namespace tamsel {

// Which displays another application's window fills, from a snapshot of the window server's
// on-screen list (front to back).
namespace FullScreenDetection {

struct ScreenWindow {
    int32_t processID = 0;
    // The window server's layer; 0 for normal application windows.
    int layer = 0;
    // Top-left-origin global coordinates, like `DisplayArea::frame`.
    Rect bounds;
    double alpha = 1;

    friend bool operator==(const ScreenWindow&, const ScreenWindow&) = default;
};

// The ids of the displays covered by a window of the frontmost application, or else by the
// topmost normal window of any other application. A window covers a display when its bounds,
// grown by `tolerance` on every side, contain the display's frame.
std::set<std::string> coveredDisplays(const std::vector<ScreenWindow>& windows,
                                      const std::vector<DisplayArea>& displays, int32_t ownProcessID,
                                      std::optional<int32_t> frontmostProcessID, double tolerance);

// Whether one window of the process covers at least `fraction` of `rect` by itself.
bool appCovers(int32_t processID, const std::vector<ScreenWindow>& windows, const Rect& rect, double fraction);

}  // namespace FullScreenDetection

}  // namespace tamsel
