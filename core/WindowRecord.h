#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Geometry.h"

namespace tamsel {

// One standard window of another application, as the window registry last read it. The
// frame is in top-left-origin global coordinates.
struct WindowRecord {
    std::string id;
    int32_t processID = 0;
    std::optional<std::string> title;
    std::optional<Rect> frame;
    bool minimized = false;
    bool isFocused = false;
    std::optional<std::string> displayID;
    bool isActionable = false;
    std::optional<std::string> documentPath;

    // All nine fields; the registries compare whole lists with it to see whether anything
    // changed.
    friend bool operator==(const WindowRecord&, const WindowRecord&);
};

}  // namespace tamsel
