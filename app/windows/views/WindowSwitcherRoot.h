#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "app/windows/WindowSwitcherModel.h"
#include "platform/Icons.h"

namespace tamsel {

// A text drawn in a drawing of its own, in front of the content and clipped to `frame`: marks
// stacked on a title stay in the cell it names.
struct SwitcherCaption {
    Rect frame;
    Drawing drawing;

    // The text, in the layout's space.
    TextItem text() const {
        TextItem item = std::get<TextItem>(drawing.items.front());
        item.frame = item.frame.offsetBy(frame.minX(), frame.minY());
        return item;
    }
};

struct WindowSwitcherLayout {
    Size size;
    std::vector<BackgroundLayer> background;
    double cornerRadius = 0;
    Drawing content;
    // The rows of the grid, the first shown and how many show: a grid taller than the room
    // shows part of its rows, those around the selection.
    int rows = 0;
    int firstRow = 0;
    int shownRows = 0;
    // The index of the first item shown; the cells, previews and images below are those of the
    // shown items, in item order.
    int firstItem = 0;
    std::vector<Rect> cells;
    // The preview area of each cell, and whether it shows the window's image.
    std::vector<Rect> previews;
    std::vector<bool> showsImage;
    // Under the grid; empty without a selection.
    std::string label;
    Rect labelFrame;
    // The cells' titles, in item order, then the label.
    std::vector<SwitcherCaption> captions;
    // Where the shown rows stand among all, while some are not shown.
    std::optional<Rect> indicator;
};

// The pure half of the switcher's panel content: a grid of cells (the window's image, or its
// application's icon, over its title) in the theme, the selected cell marked, and the selected
// window's full name under the grid. The panel takes the layout's size, which stays within the
// room it is given: rows that do not fit are left out, those around the selection show.
namespace WindowSwitcherRoot {

struct Sizes {
    Size preview;
    double icon;
    double titleWidth;
    // Cell width, insets and spacing: one column's share of a row.
    double pitch;
};
Sizes sizes(bool thumbnails);

inline constexpr double scrollIndicatorWidth = 3;

// The application's name, and " — " and the title when there is one, each isolated in its
// own direction.
std::string label(const SwitcherItem& item);
// A cell's caption: the title, else the application's name, isolated in its own direction.
std::string cellTitle(const SwitcherItem& item);

// `iconFor` answers the icon of the application with that process id; `room` is the most the
// panel may take; `firstRow` the first row shown before, kept where the selection allows.
WindowSwitcherLayout layout(const WindowSwitcherModel& model, const ThemeStyle& style, bool reduceTransparency,
                            const std::function<platform::Image(int32_t pid)>& iconFor, const Measure& measure,
                            Size room = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
                            int firstRow = 0);

}  // namespace WindowSwitcherRoot

}  // namespace tamsel
