#pragma once

#include <optional>
#include <string>
#include <vector>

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
// The footer row of windows11 and windows7: a 30 pt picture, 12 above and below, 28 at the
// sides; the windowsXP bar: a 12 pt row, 10 above and below, 16 at the sides.
inline constexpr double userFooterHeight = 54;
inline constexpr double xpFooterHeight = 36;
// A rail button.
inline constexpr Size railButtonSize{48, 44};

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
    // windows11, windows7 and windowsXP: the band below the body.
    std::optional<Rect> footer;
    // windowsXP only: where the user's picture and name go.
    std::optional<Rect> headerContent;
    // windows10 only: the side rail, the divider and the tiles column.
    std::optional<Rect> rail;
    std::optional<Rect> divider;
    std::optional<Rect> tiles;
};
RootFrames rootFrames(TaskbarTheme theme, const Measure& measure);

// The all-apps page in the body: the header row with the Back button and the title, and the
// list below it.
struct AllAppsFrames {
    Rect header;
    Rect back;
    Rect title;
    Rect list;
};
AllAppsFrames allAppsFrames(const Rect& body, const Measure& measure);
Drawing allAppsHeaderDrawing(const AllAppsFrames& frames, const ThemeStyle& style, const Measure& measure);

// A button of the footer, the windowsXP bar or the windows10 rail. The root draws it; a
// transparent element at its frame takes the click and carries its tooltip and label.
struct ChromeButton {
    enum class Action { none, userAccounts, documents, pictures, settings, power, logOff, turnOff };
    Action action = Action::none;
    Rect frame;
    std::string symbol;
    // Drawn beside the symbol (the windowsXP bar's buttons); empty for a bare symbol.
    std::string title;
    std::string toolTip;
    std::string accessibilityLabel;
};
std::vector<ChromeButton> chromeButtons(const RootFrames& frames, TaskbarTheme theme, const std::string& userName,
                                        const Measure& measure);
// The footer's and the windowsXP header's pictures, name and backgrounds, the rail's and the
// footer's symbols.
Drawing footerDrawing(const RootFrames& frames, const ThemeStyle& style, const std::vector<ChromeButton>& buttons,
                      const std::string& userName, const Measure& measure);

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
