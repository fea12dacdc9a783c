#pragma once

#include "core/DisplayArea.h"
#include "core/TaskbarEnums.h"

namespace tamsel {

// One visible taskbar: the display it stands on, the edge it is attached to and its thickness
// across that edge.
struct TaskbarZone {
    DisplayArea display;
    TaskbarEdge edge = TaskbarEdge::bottom;
    double barHeight = 0;

    friend bool operator==(const TaskbarZone&, const TaskbarZone&) = default;
};

}  // namespace tamsel
