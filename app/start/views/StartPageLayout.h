#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/start/LetterSections.h"
#include "app/start/StartMenuLists.h"
#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "core/Uuid.h"

namespace tamsel {

// The pure half of the Start menu's pages: where the pinned page (titles, the "All apps"
// button, the pinned grid, each group's header with its tiles or hint, "Recent") and the
// windows10 tiles column put their items, and how the tiles and rows draw. Frames are in the
// page's own space (top-left origin); a page is as tall as its items.
namespace StartPageLayout {

// The pinned page: 28 at the sides, 12 at the bottom, 14 between its parts.
inline constexpr double pageInsetX = 28;
inline constexpr double pageInsetBottom = 12;
inline constexpr double pageSpacing = 14;
inline constexpr int pinnedColumns = 6;
inline constexpr double gridColumnSpacing = 4;
inline constexpr double gridRowSpacing = 10;
inline constexpr int recentColumns = 2;
inline constexpr double recentColumnSpacing = 8;
inline constexpr double recentRowSpacing = 4;
// A tile: 6 above, a 34 pt icon, 6, a 28 pt name frame, 6 below.
inline constexpr double tileIconSize = 34;
inline constexpr double tileNameHeight = 28;
inline constexpr double tilePadding = 6;
inline constexpr double tileHeight = tilePadding + tileIconSize + 6 + tileNameHeight + tilePadding;
// A row: 5 above and below a 24 pt icon, 8 at the sides, 10 before the name.
inline constexpr double rowIconSize = 24;
inline constexpr double rowHeight = 5 + rowIconSize + 5;
inline constexpr double hoverRadius = 4;
// A group block: 8 between its header and body; the header's parts 6 apart.
inline constexpr double groupSpacing = 8;
inline constexpr Size groupOptionsSize{24, 18};
inline constexpr double renameFieldMaxWidth = 240;
// windows10: 118 pt blue tiles in three columns, 14 at the sides and the bottom.
inline constexpr double windows10TileSize = 118;
inline constexpr int windows10Columns = 3;
inline constexpr double windows10InsetX = 14;
inline constexpr double windows10Spacing = 10;
inline constexpr double windows10GridSpacing = 4;
inline constexpr Color windows10TileColor{0.00, 0.47, 0.84, 1};

struct PageItem {
    enum class Kind {
        title,
        allApps,
        tile,
        windows10Tile,
        row,
        groupHeader,
        groupOptions,
        renameField,
        hint,
        letterHeading,
        letterButton,
        letterCell,
    };
    Kind kind = Kind::title;
    Rect frame;
    // Titles, the hint, a group's display name.
    std::string text;
    std::optional<AppEntry> entry;
    // The group of a header, its options, its rename field or a tile in it: an index into the
    // lists' groups.
    std::optional<size_t> group;
    // A letter of the grid that no application has.
    bool enabled = true;

    // Clicked, it acts; the others only draw.
    bool isButton() const {
        return enabled && kind != Kind::title && kind != Kind::hint && kind != Kind::renameField &&
               kind != Kind::letterHeading;
    }
};

struct PageLayout {
    double height = 0;
    std::vector<PageItem> items;
    // The item under a point of the page that takes a click; none elsewhere.
    std::optional<size_t> buttonAt(Point p) const;
};

// The pinned page of windows11, windows7 and windowsXP, `width` wide; the group being renamed
// shows its field in place of its header button and options.
PageLayout pinnedPage(const StartPageLists& lists, double width, const std::optional<Uuid>& renaming,
                      const Measure& measure);
// The windows10 tiles column: the pinned tiles, then each group's name over its tiles, always
// open and without controls.
PageLayout windows10Tiles(const StartPageLists& lists, double width, const Measure& measure);

// The all-apps page of windows11, windows7 and windowsXP: each letter's accent heading over its
// rows, 20 at the sides.
PageLayout allAppsList(const LetterSections& letters, double width, const Measure& measure);
// The windows10 list: each letter's button over its rows, 8 at the sides.
PageLayout windows10List(const LetterSections& letters, double width, const Measure& measure);
// The windows10 letter grid: four 56 pt columns of the grid letters in the middle of the width,
// those without applications disabled.
PageLayout letterGrid(const std::vector<std::string>& gridLetters, const LetterSections& letters, double width);
// Where the letter's heading or button stands; none without one.
std::optional<double> sectionTop(const PageLayout& layout, const std::string& letter);

// What assistive technologies read for an item, and the hint of a group's header.
std::string accessibilityLabel(const PageItem& item);
std::string accessibilityHint(const PageItem& item, const StartPageLists& lists);
// "Jump to a letter" on a windows10 letter button; empty elsewhere.
std::string toolTip(const PageItem& item);

using IconFor = std::function<platform::Image(const std::string& path)>;

// The items that meet `visible` (all when none), the hovered one lit.
Drawing pageDrawing(const PageLayout& layout, const StartPageLists& lists, const ThemeStyle& style, double width,
                    std::optional<size_t> hovered, const std::optional<Rect>& visible, const IconFor& icon,
                    const Measure& measure);

// The three item views, drawn into `frame` of a drawing.
void drawAppTile(Drawing& d, const Rect& frame, const AppEntry& entry, const ThemeStyle& style, bool hovered,
                 const platform::Image& icon, const Measure& measure);
void drawWindows10Tile(Drawing& d, const Rect& frame, const AppEntry& entry, bool hovered, const platform::Image& icon);
void drawAppRow(Drawing& d, const Rect& frame, const AppEntry& entry, const ThemeStyle& style, bool hovered,
                const platform::Image& icon);

// A tile's name in at most two lines, broken between words; the second line keeps the rest
// and is cut at its end when it does not fit.
std::vector<std::string> tileNameLines(const std::string& name, double width, const Measure& measure);

}  // namespace StartPageLayout

}  // namespace tamsel
