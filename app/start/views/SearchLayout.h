#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/start/SearchResult.h"
#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/Date.h"
#include "platform/Menu.h"

namespace tamsel {

// The pure half of the search views: texts, sizes and what a row draws. Frames are in the
// view's own space (top-left origin).
namespace SearchLayout {

inline constexpr Size rootSize{640, 560};
// The field row: 20 around it, 12 and 8 inside, a 22 pt field.
inline constexpr double fieldRowOuter = 20;
inline constexpr double fieldRowPaddingX = 12;
inline constexpr double fieldRowPaddingY = 8;
inline constexpr double fieldHeight = 22;
inline constexpr double fieldRowSpacing = 8;
inline constexpr double fieldFontSize = 15;
inline constexpr double boxFieldFontSize = 12;
// The header: 26 at the sides, 20 above, 10 below a 30 pt settings button.
inline constexpr double headerPaddingX = 26;
inline constexpr double headerTop = 20;
inline constexpr double headerBottom = 10;
inline constexpr double settingsButtonSide = 30;
// The list: 16 at the sides, 12 at the bottom, 2 between rows.
inline constexpr double listPaddingX = 16;
inline constexpr double listPaddingBottom = 12;
inline constexpr double rowSpacing = 2;
// A row: a 40 pt tile, 10 and 6 around it.
inline constexpr double tileSide = 40;
inline constexpr double rowPaddingX = 10;
inline constexpr double rowPaddingY = 6;
inline constexpr double rowHeight = tileSide + 2 * rowPaddingY;

// "Recent searches" for an empty text (no character at all), else "Results".
std::string headerTitle(const std::string& query);
// What the list says without rows: "Nothing searched yet." for an empty text, else "No results".
std::string emptyText(const std::string& query);
// The age of a history row: "Just now", "%ld hours ago" or "%ld days ago".
std::string relativeAgeText(Date date, Date now);

// Where the root's parts stand.
struct RootFrames {
    std::optional<Rect> fieldRow;
    std::optional<Rect> field;
    Rect searchSymbol;
    Rect header;
    Rect title;
    Rect settingsButton;
    Rect list;
};
RootFrames rootFrames(bool showsField);

// The field row's background and symbol and the header's title and gear, drawn over the
// popup background.
Drawing rootDrawing(const RootFrames& frames, const std::string& query, const ThemeStyle& style,
                    const Measure& measure);

// The top of row `index` in the list's content.
double rowTop(size_t index);
// The list's content height for `count` rows.
double contentHeight(size_t count);
// The row at a point of the list's content; none between rows.
std::optional<size_t> rowAt(Point p, double width, size_t count);

// One row of `width`, its top-left corner at `origin`.
void drawRow(Drawing& drawing, const SearchResult& row, Point origin, double width, bool selected, bool hovered,
             const ThemeStyle& style, Date now, const Measure& measure);
// The words of an empty list, in a list of `width`.
void drawEmpty(Drawing& drawing, const std::string& query, double width, const ThemeStyle& style,
               const Measure& measure);
// The row's context menu: "Open", and for history rows "Remove from history".
platform::Menu rowMenu(const SearchResult& row, std::function<void()> open, std::function<void()> remove);

// The bare field's text: black on the white box of windows10, else white in the dark and black
// in the light.
Color boxTextColor(TaskbarTheme theme, platform::ColorScheme scheme);

}  // namespace SearchLayout

}  // namespace tamsel
