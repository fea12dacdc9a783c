#pragma once

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// The Start button at the head of every bar, in the look the style names: an emblem, a tile,
// an orb or the green classic tab with the word "Start". It takes its ideal size.
struct StartButtonView {
    static constexpr const char* symbolName = "rectangle.bottomthird.inset.filled";

    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;
    bool pressed = false;

    Drawing drawing(const Measure& measure) const;

    friend bool operator==(const StartButtonView&, const StartButtonView&) = default;
};

}  // namespace tamsel
