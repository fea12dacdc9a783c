#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/WindowServicesSeam.h"
#include "app/tracking/PreviewService.h"

namespace tamsel {

// What the switcher's panel shows for one activation: the windows, the selection and the images
// loaded so far. The panel redraws on `onChange`. Main thread.
struct WindowSwitcherModel {
    std::vector<SwitcherItem> items;
    int selected = 0;
    PreviewService::Images thumbnails;
    bool showsThumbnails = false;
    std::function<void()> onChange;

    // Cells per row: up to 5 with images, up to 7 without.
    int columns() const {
        if (items.empty()) return 1;
        return std::min(static_cast<int>(items.size()), showsThumbnails ? 5 : 7);
    }
    void changed() const {
        if (onChange) onChange();
    }
};

}  // namespace tamsel
