#pragma once

#include <string>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The tray's input-source mark: the current keyboard input source's name. Without a name it
// is an empty button.
struct InputSourceView {
    std::string inputName;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;

    Drawing drawing(const Measure& measure) const;
};

}  // namespace tamsel
