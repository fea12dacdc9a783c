#pragma once

#include <optional>
#include <string>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/TaskbarEnums.h"

namespace tamsel {

// The pure half of the Start menu's root view: the two frames of the looks, where the search
// row, the pages and the columns stand, and what the frame itself draws. Frames are in the
// view's own space (top-left origin).
namespace StartMenuLayout {

// One column for windows11, windows7 and windowsXP; four for windows10.
inline constexpr Size standardSize{560, 620};
inline constexpr Size windows10Size{740, 600};
// What the root draws while the menu is hidden.
inline constexpr Size hiddenSize{1, 1};
// Around the search row: 16 in one column, 10 in the windows10 list column.
inline constexpr double searchRowPadding = 16;
inline constexpr double windows10SearchRowPadding = 10;
inline constexpr double searchInsetX = 14;
inline constexpr double fieldHeight = 22;
inline constexpr double fieldSpacing = 8;
inline constexpr double fieldFontSize = 14;
inline constexpr double searchSymbolSize = 14;
// The windowsXP band holds a 42 pt user picture, 14 and 10 around it.
inline constexpr double xpHeaderPaddingX = 14;
inline constexpr double xpHeaderPaddingY = 10;
inline constexpr double xpHeaderContentHeight = 42;
inline constexpr double railWidth = 48;
inline constexpr double listColumnWidth = 300;
inline constexpr double dividerWidth = 1;

bool usesColumns(TaskbarTheme theme);
Size rootSize(TaskbarTheme theme);
// The outline's corners: square in windows10, else the theme's popup radius.
double cornerRadius(const ThemeStyle& style);

struct RootFrames {
    // windowsXP only.
    std::optional<Rect> headerBand;
    // The search box's shape, and the symbol and field in it.
    Rect searchBox;
    Rect searchSymbol;
    Rect field;
    // The main page or, while a text is typed, the result list.
    Rect body;
    // windowsXP only: where the user's picture and name go.
    std::optional<Rect> headerContent;
    // windows10 only: the side rail, the divider and the tiles column.
    std::optional<Rect> rail;
    std::optional<Rect> divider;
    std::optional<Rect> tiles;
};
RootFrames rootFrames(TaskbarTheme theme, const Measure& measure);

// "Search" in windowsXP, else "Search apps and files".
std::string placeholder(TaskbarTheme theme);
// Black, except none (the control's own) for windows11 in the dark.
std::optional<Color> fieldTextColor(const ThemeStyle& style);
// The windowsXP band, top to bottom.
LinearGradient xpHeaderGradient();

// What stands over the popup background: the windowsXP band, the windows10 rail and divider,
// the search box and its symbol.
Drawing chromeDrawing(const RootFrames& frames, const ThemeStyle& style, const Measure& measure);

}  // namespace StartMenuLayout

}  // namespace tamsel
