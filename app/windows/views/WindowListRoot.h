#pragma once

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/WindowServicesSeam.h"
#include "app/taskbar/Drawing.h"
#include "app/taskbar/Measure.h"
#include "app/taskbar/ThemeStyle.h"
#include "platform/Icons.h"

namespace tamsel {

// One window of the list: its title, a symbol and a close button that is always there, dimmed
// until the row is hovered.
struct WindowRow {
    static constexpr double symbolWidth = 14;
    static constexpr double closeSide = 18;
    static constexpr double spacing = 6;
    static constexpr double paddingX = 8;
    static constexpr double paddingY = 5;

    std::string title;
    bool minimized = false;
    bool active = false;
    ThemeStyle style;
    bool hovered = false;
    // The title's size, measured once by the first that needs it.
    mutable std::optional<Size> measuredTitle;

    // The window's title, else the application's name.
    static WindowRow make(const TaskbarItem& item, const WindowRecord& window, const ThemeStyle& style, bool hovered);
    std::string symbolName() const;
    FontSpec titleFont() const;
    Size titleSize(const Measure& measure) const;
    // The width the row needs to show its title whole, padding included.
    double idealWidth(const Measure& measure) const;
    static double idealWidth(const std::string& title, bool active, const Measure& measure);
    // One height for every row, whatever its title holds: a list of many rows is placed
    // without measuring each.
    static double height(const Measure& measure);
    // The fill behind the row; clear when it has none.
    Color fill() const;
    // Draws the row into `frame`; the title gives way in its middle. Answers the select area
    // and the close button. Marks stacked above or below the title stay inside the row only
    // when the row is a drawing of its own (see `WindowListLayout::rows`).
    std::pair<Rect, Rect> draw(Drawing& drawing, const Rect& frame, const Measure& measure) const;
};

// One window as a card: icon, title and a close button over its picture, or a placeholder.
struct ThumbnailCard {
    static constexpr double width = 212;
    static constexpr Size picture{200, 120};
    static constexpr double closeSide = 16;
    static constexpr double padding = 6;
    static constexpr FontSpec titleFont{11};

    std::string title;
    platform::Image icon;
    std::optional<PreviewService::Image> image;
    bool minimized = false;
    bool isPrivate = false;
    bool active = false;
    ThemeStyle style;
    bool hovered = false;
    // The title's size, measured once by the first that needs it.
    mutable std::optional<Size> measuredTitle;

    static ThumbnailCard make(const TaskbarItem& item, const WindowRecord& window, const WindowListModel& model,
                              const platform::Image& icon, const ThemeStyle& style, bool hovered);
    // The placeholder's symbol and text, for a card without an image.
    std::pair<std::string, std::string> placeholder() const;
    Size titleSize(const Measure& measure) const;
    double height(const Measure& measure) const;
    Color fill() const;
    // The close button shows only while the card is hovered.
    double closeOpacity() const { return hovered ? 1 : 0; }
    // Draws the card at `origin`; answers the picture and the close button.
    std::pair<Rect, Rect> draw(Drawing& drawing, Point origin, const Measure& measure) const;
};

// What a click on the popup reaches.
struct WindowListHit {
    enum class Kind { select, close, hint };
    Kind kind = Kind::select;
    std::string windowID;  // empty for the hint
    Rect frame;

    friend bool operator==(const WindowListHit&, const WindowListHit&) = default;
};

// A row of the list, drawn in its own space and clipped to it, at `origin` of the popup.
struct PlacedRow {
    Point origin;
    Drawing drawing;
};

// The laid-out popup in its own space (top-left origin): the background clipped to the rounded
// frame, the content in front of it with the border, the rows in front of that, clipped to
// `viewport`, and where rows, cards and buttons stand. A list taller than the room it was given
// shows part of its rows in the viewport, scrolled by `scroll`; only the rows that show are
// laid out.
struct WindowListLayout {
    Size size;
    ThemeStyle style;
    std::vector<BackgroundLayer> background;
    double cornerRadius = 0;
    Drawing content;
    std::vector<PlacedRow> rows;
    Rect viewport;
    double scroll = 0;
    // How far the rows can scroll; 0 when they all show.
    double scrollLimit = 0;
    // The rows' pitch, for scrolling by rows.
    double rowStep = 0;
    // Each row that shows or card with its window id, in the order of the item's windows.
    std::vector<std::pair<std::string, Rect>> windows;
    // The card windows (thumbnails mode); the others are rows.
    std::vector<std::string> cards;
    std::vector<WindowListHit> hits;

    // The row or card at a point; none between them.
    std::optional<std::string> windowAt(Point p) const;
    const WindowListHit* hitAt(Point p) const;
};

// The pure half of the popup's root view: the frame in the theme, and the item's title, its
// windows as rows, or its first six windows as cards with rows for the rest. The popup takes the
// layout's size.
namespace WindowListRoot {

inline constexpr double listMinWidth = 220;
inline constexpr double listMaxWidth = 360;

// The thin bar beside scrolling rows that shows where they stand.
inline constexpr double scrollIndicatorWidth = 3;

// `icon` is the icon of the item's application; `hovered` the row or card under the pointer;
// `room` the most the popup may take on its screen (rows beyond it scroll, a tooltip is cut);
// `scroll` how far the rows are scrolled, kept within what they can.
WindowListLayout layout(const WindowListModel& model, const ThemeStyle& style, bool reduceTransparency,
                        const platform::Image& icon, const std::optional<std::string>& hovered,
                        const Measure& measure,
                        Size room = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
                        double scroll = 0);

// The hint line's text; none for `none`.
std::optional<std::string> hintText(WindowListModel::ThumbnailHint hint);

// The text shortened in its middle to fit `width`, an ellipsis standing for what is left out;
// `fullWidth` is the whole text's width when it was measured already.
std::string middleTruncated(const std::string& text, const FontSpec& font, double width, const Measure& measure,
                            std::optional<double> fullWidth = std::nullopt);
// The same for a title, each part kept isolated in its own direction (`WindowTitle::isolated`): an
// override that starts in front of the ellipsis ends there.
std::string isolatedMiddleTruncated(const std::string& text, const FontSpec& font, double width, const Measure& measure,
                                    std::optional<double> fullWidth = std::nullopt);

// The pointer entered (`on`) or left a row or card: entering takes the row, leaving clears only
// the row's own id, so moving straight onto another row keeps it whichever report comes first.
void hoverChange(WindowListModel& model, const std::string& windowID, bool on);

}  // namespace WindowListRoot

}  // namespace tamsel
