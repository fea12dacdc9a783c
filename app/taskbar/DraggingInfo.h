#pragma once

#include <string>
#include <vector>

#include "core/Geometry.h"

namespace tamsel {

// What a drag over a bar offers, as the drop rules read it.
struct DraggingInfo {
    // The paths of the file URLs the drag carries, in drag order; empty when it carries none
    // (text, web addresses).
    std::vector<std::string> files;
    // Where the pointer is, in the bar's top-left-origin space.
    Point location;
};

}  // namespace tamsel
