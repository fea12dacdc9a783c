/*
 * Lays out the search results panel, turns it into drawing items and finds the row under a point.
 * Frames are computed first and then handed to the drawing, and y grows downward, unlike in the
 * panel's screen coordinates. The row positions, the content height and the hit test share one row
 * pitch, so a change to it must go through all three together. Backgrounds are added before what
 * stands on them.
 */
#include "app/start/views/SearchLayout.h"

#include <algorithm>

#include "app/windows/views/WindowListRoot.h"
#include "core/Localization.h"
#include "core/RelativeAge.h"

namespace tamsel::SearchLayout {

namespace {

bool searchSquareCorners(const ThemeStyle& style) { return style.theme == TaskbarTheme::windows10; }

ShapeItem searchRounded(const Rect& frame, double radius, std::optional<Fill> fill, std::optional<Stroke> stroke = {}) {
    ShapeItem shape;
    shape.frame = frame;
    shape.shape = ShapeKind::roundedRectangle;
    shape.cornerRadius = radius;
    shape.fill = std::move(fill);
    shape.stroke = stroke;
    return shape;
}

TextItem searchTextItem(const Rect& frame, std::string text, FontSpec font, Color color) {
    TextItem item;
    item.frame = frame;
    item.text = std::move(text);
    item.font = font;
    item.color = color;
    item.truncatesTail = true;
    return item;
}

}  // namespace

std::string headerTitle(const std::string& query) { return tr(query.empty() ? "Recent searches" : "Results"); }

std::string emptyText(const std::string& query) { return tr(query.empty() ? "Nothing searched yet." : "No results"); }

std::string relativeAgeText(Date date, Date now) { return RelativeAge(date, now).text(); }

// Works from the top down: the optional field row, then the header, then the list in whatever
// height is left. Showing the field therefore shortens the list and leaves the panel's size alone.
RootFrames rootFrames(bool showsField) {
    RootFrames f;
    const double width = rootSize.width;
    double y = 0;
    if (showsField) {
        const Rect row{fieldRowOuter, fieldRowOuter, width - 2 * fieldRowOuter, fieldHeight + 2 * fieldRowPaddingY};
        f.fieldRow = row;
        const double symbolWidth = 18;
        f.searchSymbol = {row.minX() + fieldRowPaddingX, row.minY() + fieldRowPaddingY, symbolWidth, fieldHeight};
        const double fieldX = f.searchSymbol.maxX() + fieldRowSpacing;
        // The width is what remains between the magnifying glass and the row's right padding.
        f.field = Rect{fieldX, row.minY() + fieldRowPaddingY, row.maxX() - fieldRowPaddingX - fieldX, fieldHeight};
        y = row.maxY();
    }
    f.header = {0, y, width, headerTop + settingsButtonSide + headerBottom};
    const double contentY = y + headerTop;
    f.settingsButton = {width - headerPaddingX - settingsButtonSide, contentY, settingsButtonSide, settingsButtonSide};
    // Ends where the settings button begins, so a long title is cut off before it reaches the
    // button.
    f.title = {headerPaddingX, contentY, f.settingsButton.minX() - headerPaddingX, settingsButtonSide};
    f.list = {0, f.header.maxY(), width, rootSize.height - f.header.maxY()};
    return f;
}

Drawing rootDrawing(const RootFrames& frames, const std::string& query, const ThemeStyle& style,
                    const Measure& measure) {
    Drawing d;
    d.size = rootSize;
    const Color fg = style.popupForeground;
    // The same optional that placed the row decides whether it is drawn. The text field itself is
    // not among the items; only its background and magnifying glass are.
    if (frames.fieldRow) {
        d.items.push_back(searchRounded(*frames.fieldRow, searchSquareCorners(style) ? 0 : 18,
                                  Fill(Color::white(style.dark ? 0.08 : 0.8))));
        const FontSpec font{fieldFontSize};
        const Size glyph = measure.symbol("magnifyingglass", font);
        d.items.push_back(SymbolItem{centered(glyph, frames.searchSymbol), "magnifyingglass", font, Fill(fg.withOpacity(0.6))});
    }
    d.items.push_back(searchTextItem(frames.title, headerTitle(query), {17, FontSpec::Weight::semibold}, fg));
    const FontSpec gear{15};
    d.items.push_back(SymbolItem{centered(measure.symbol("gearshape", gear), frames.settingsButton), "gearshape", gear, Fill(fg)});
    return d;
}

double rowTop(size_t index) { return static_cast<double>(index) * (rowHeight + rowSpacing); }

double contentHeight(size_t count) {
    // Returns early because count - 1 would wrap around for an unsigned zero.
    if (count == 0) return 0;
    return rowTop(count - 1) + rowHeight + listPaddingBottom;
}

// The point is relative to the top of the list's content. Negative y is refused first, since
// converting a negative number to an unsigned index is undefined.
std::optional<size_t> rowAt(Point p, double width, size_t count) {
    if (p.x < listPaddingX || p.x > width - listPaddingX || p.y < 0) return std::nullopt;
    const auto index = static_cast<size_t>(p.y / (rowHeight + rowSpacing));
    // The division counts the spacing as part of the row above it, so a point in the gap is turned
    // away here. With rows 50 high and 4 apart, y 52 gives index 0 but lies beyond 50, so it hits
    // nothing.
    if (index >= count || p.y > rowTop(index) + rowHeight) return std::nullopt;
    return index;
}

// Appends one row to the drawing in layers: background, tile, icon or symbol, age, then the two
// texts. The age goes before the texts because its width decides how much room they get.
void drawRow(Drawing& d, const SearchResult& row, Point origin, double width, bool selected, bool hovered,
             const ThemeStyle& style, Date now, const Measure& measure) {
    const Rect frame{origin.x, origin.y, width, rowHeight};
    std::optional<Fill> fill;
    // Selection wins over hovering when a row is both. A row that is neither still adds its
    // background shape, without a fill.
    if (selected) {
        // More opaque than the hover fill, up to fully opaque.
        Color strong = style.hoverFill.withOpacity(1.6);
        strong.opacity = std::min(1.0, strong.opacity);
        fill = Fill(strong);
    }
    else if (hovered)
        fill = Fill(style.hoverFill);
    d.items.push_back(searchRounded(frame, searchSquareCorners(style) ? 0 : 6, fill));

    const Color fg = style.popupForeground;
    const Rect tile{frame.minX() + rowPaddingX, frame.minY() + rowPaddingY, tileSide, tileSide};
    d.items.push_back(searchRounded(tile, searchSquareCorners(style) ? 0 : 8, Fill(Color::white(style.dark ? 0.08 : 0.75)),
                              Stroke{Color::black(style.dark ? 0 : 0.05), 0.5}));
    if (row.icon) {
        ImageItem image;
        image.frame = centered({26, 26}, tile);
        image.image = *row.icon;
        d.items.push_back(image);
    } else {
        // The question mark stands in for a row that has neither an icon nor a symbol.
        const std::string name = row.symbol.value_or("questionmark");
        const FontSpec font{17};
        d.items.push_back(SymbolItem{centered(measure.symbol(name, font), tile), name, font, Fill(fg)});
    }

    const double textX = tile.maxX() + 14;
    // The right limit of the texts, moved left by the age when there is one. With a limit of 600,
    // an age 50 wide and texts starting at 80, they get 550 - 12 - 80 = 458; without an age they
    // get 508.
    double right = frame.maxX() - rowPaddingX;
    if (row.date) {
        const FontSpec font{12};
        const std::string age = relativeAgeText(*row.date, now);
        const Size size = measure.text(age, font);
        d.items.push_back(searchTextItem({right - size.width, frame.midY() - size.height / 2, size.width, size.height}, age,
                                   font, fg.withOpacity(0.6)));
        right -= size.width;
    }
    // At least 12 between the texts and the age.
    const double textWidth = std::max(0.0, right - 12 - textX);
    const FontSpec titleFont{14}, subtitleFont{12};
    // An empty text is measured as a space so that it still takes up a line's height, which keeps
    // the title at the same place in rows without a subtitle.
    const Size titleSize = measure.text(row.title.empty() ? " " : row.title, titleFont);
    const Size subtitleSize = measure.text(row.subtitle.empty() ? " " : row.subtitle, subtitleFont);
    // Centres both lines and the 2 between them as one block: heights of 17 and 15 make 34, so the
    // title starts 17 above the row's middle.
    const double top = frame.midY() - (titleSize.height + 2 + subtitleSize.height) / 2;
    d.items.push_back(searchTextItem({textX, top, textWidth, titleSize.height}, row.title, titleFont, fg));
    TextItem subtitle = searchTextItem({textX, top + titleSize.height + 2, textWidth, subtitleSize.height},
                                 WindowListRoot::middleTruncated(row.subtitle, subtitleFont, textWidth, measure),
                                 subtitleFont, fg.withOpacity(0.6));
    // The text was already shortened in the middle to fit, which keeps the end of a long path
    // readable; cutting the tail as well could remove that end.
    subtitle.truncatesTail = false;
    d.items.push_back(subtitle);
}

void drawEmpty(Drawing& d, const std::string& query, double width, const ThemeStyle& style, const Measure& measure) {
    const FontSpec font{12};
    const std::string text = emptyText(query);
    const Size size = measure.text(text, font);
    // The text is inset by 20 on both sides beyond the list's padding, hence the 40 taken off the
    // width, which is kept from going below zero in a narrow list.
    d.items.push_back(searchTextItem({listPaddingX + 20, 20, std::max(0.0, width - 2 * listPaddingX - 40), size.height}, text,
                               font, style.popupForeground.withOpacity(0.6)));
}

platform::Menu rowMenu(const SearchResult& row, std::function<void()> open, std::function<void()> remove) {
    platform::Menu menu;
    platform::MenuItem openItem;
    openItem.title = tr("Open");
    openItem.handler = std::move(open);
    menu.items.push_back(std::move(openItem));
    // A date marks a row made from the history, so only such a row can be removed from it. For
    // other rows the `remove` callback is dropped unused.
    if (row.date) {
        platform::MenuItem removeItem;
        removeItem.title = tr("Remove from history");
        removeItem.handler = std::move(remove);
        menu.items.push_back(std::move(removeItem));
    }
    return menu;
}

// The windows10 theme gets black text in either colour scheme; for the other themes the resolved
// style decides, white when it is dark.
Color boxTextColor(TaskbarTheme theme, platform::ColorScheme scheme) {
    if (theme == TaskbarTheme::windows10) return Color::black();
    return ThemeStyle(theme, scheme).dark ? Color::white() : Color::black();
}

}  // namespace tamsel::SearchLayout
