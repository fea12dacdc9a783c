#pragma once

#include <optional>
#include <string>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarMetrics.h"

namespace tamsel {

// A symbol button of the tray (and the search icon): the symbol in the tint, else in the
// style's foreground, over the hover background.
struct IconButtonView {
    std::string systemName;
    ThemeStyle style;
    TaskbarMetrics metrics;
    bool hovered = false;
    std::optional<Color> tint;

    Drawing drawing() const;

    friend bool operator==(const IconButtonView&, const IconButtonView&) = default;
};

// The background of the tray's parts under the pointer: the whole frame, `hoverFill` while
// hovered and clear otherwise. The tray's parts have no pressed look.
ShapeItem trayHoverBackground(const ThemeStyle& style, const Rect& frame, bool hovered);

}  // namespace tamsel
