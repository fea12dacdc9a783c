#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "app/windows/WindowSwitcherModel.h"
#include "platform/Icons.h"

namespace tamsel {

struct WindowSwitcherLayout {
    Size size;
    std::vector<BackgroundLayer> background;
    double cornerRadius = 0;
    Drawing content;
    // One per item, in item order.
    std::vector<Rect> cells;
    // The preview area of each cell, and whether it shows the window's image.
    std::vector<Rect> previews;
    std::vector<bool> showsImage;
    // Under the grid; empty without a selection.
    std::string label;
    Rect labelFrame;
};

// The pure half of the switcher's panel content: a grid of cells (the window's image, or its
// application's icon, over its title) in the theme, the selected cell marked, and the selected
// window's full name under the grid. The panel takes the layout's size.
namespace WindowSwitcherRoot {

struct Sizes {
    Size preview;
    double icon;
    double titleWidth;
    // Cell width, insets and spacing: one column's share of a row.
    double pitch;
};
Sizes sizes(bool thumbnails);

// The application's name, and " — " and the title when there is one.
std::string label(const SwitcherItem& item);

// `iconFor` answers the icon of the application with that process id.
WindowSwitcherLayout layout(const WindowSwitcherModel& model, const ThemeStyle& style, bool reduceTransparency,
                            const std::function<platform::Image(int32_t pid)>& iconFor, const Measure& measure);

}  // namespace WindowSwitcherRoot

}  // namespace tamsel
