#pragma once

#include <string>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The tray's input-source mark: the current keyboard input source's one- or two-character
// mark in a 30 pt cell.
struct InputSourceView {
    static constexpr double width = 30;

    std::string inputMark;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;

    Drawing drawing() const;

    friend bool operator==(const InputSourceView&, const InputSourceView&) = default;
};

}  // namespace tamsel
