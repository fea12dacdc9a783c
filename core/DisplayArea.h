#pragma once

#include <string>

#include "core/Geometry.h"

namespace tamsel {

// One display as the rules see it, in top-left-origin global coordinates. Identified by `id`.
struct DisplayArea {
    // Stable across launches; built by the display coordinator.
    std::string id;
    std::string name;
    bool isMain = false;
    // The whole display.
    Rect frame;
    // The display less the menu bar and the Dock.
    Rect visibleFrame;

    friend bool operator==(const DisplayArea&, const DisplayArea&) = default;
};

}  // namespace tamsel
