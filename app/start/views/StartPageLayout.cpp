/*
 * Works out where the items of the Start menu's pages go and turns those placements into drawing
 * items. Each page function walks down with a running y, appends items with their frames to a
 * PageLayout and stores the total height at the end. pageDrawing later goes through the same items
 * and emits shapes, images, symbols and texts for them. Items name a group by its index, so
 * drawing needs the same lists the layout was built from. No state is kept between calls: after a
 * change of lists, width or renamed group, a new layout has to be built.
 */
#include "app/start/views/StartPageLayout.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/Localization.h"
#include "core/Text.h"

namespace tamsel::StartPageLayout {

namespace {

using Kind = PageItem::Kind;

// These fonts serve both passes: the page functions measure with them and pageDrawing draws with
// them. A size changed for one pass alone would give frames that no longer fit their text, which
// is then cut at its end.
constexpr FontSpec pageTitleFont{13, FontSpec::Weight::semibold};
constexpr FontSpec windows10TitleFont{12, FontSpec::Weight::semibold};
constexpr FontSpec pillFont{11};
constexpr FontSpec tileNameFont{11};
constexpr FontSpec rowNameFont{12};
constexpr FontSpec chevronFont{9, FontSpec::Weight::semibold};
constexpr FontSpec groupNameFont{13, FontSpec::Weight::semibold};
constexpr FontSpec countFont{11};
constexpr FontSpec hintFont{11};
constexpr FontSpec optionsFont{12};
constexpr FontSpec headingFont{12, FontSpec::Weight::semibold};
constexpr FontSpec letterButtonFont{13, FontSpec::Weight::semibold};
constexpr FontSpec letterCellFont{20};
constexpr double letterCellSize = 56;
// The pill and header spacings are also used twice, once to size a frame and once to split it
// again while drawing, so the two computations have to stay mirror images.
constexpr double pillPaddingX = 8, pillPaddingY = 3, pillSpacing = 3;
constexpr double chevronWidth = 10, headerLabelSpacing = 5, headerSpacing = 6;

// Counts the group's own application list, not the block's entries that pinnedPage lays out. The
// cast matches the argument to the 64-bit %lld format.
std::string countText(const StartGroup& group) {
    return trf("%lld", {static_cast<int64_t>(group.apps.size())});
}

// The button's width is padding, label, gap, chevron, padding. With a label 40 wide and a chevron
// 6 wide that is 8 + 40 + 3 + 6 + 8 = 65. The allApps case of pageDrawing takes the same sum
// apart.
Size pillSize(const Measure& measure) {
    const Size text = measure.text(tr("All apps"), pillFont);
    const Size chevron = measure.symbol("chevron.right", pillFont);
    return {pillPaddingX + text.width + pillSpacing + chevron.width + pillPaddingX,
            std::max(text.height, chevron.height) + 2 * pillPaddingY};
}

// Places `count` cells of `cellHeight` in `columns` columns from `top`; the bottom of the grid.
template <class Each>
double placeGrid(size_t count, int columns, double x, double columnSpacing, double cellWidth, double cellHeight,
                 double rowSpacing, double top, Each&& each) {
    // An empty grid takes no height. Without this return the formula at the end would give zero
    // rows and a bottom one row spacing above `top`.
    if (count == 0) return top;
    for (size_t i = 0; i < count; ++i) {
        // Cells fill row by row: with 6 columns, index 7 lands in row 1, column 1. The division
        // must stay in integers; converting to double first would give fractional rows.
        const auto row = static_cast<double>(i / static_cast<size_t>(columns));
        const auto column = static_cast<double>(i % static_cast<size_t>(columns));
        each(i, Rect{x + column * (cellWidth + columnSpacing), top + row * (cellHeight + rowSpacing), cellWidth, cellHeight});
    }
    // Rounds the row count up, then counts one spacing fewer than rows. Seven tiles in 6 columns
    // make (7 + 5) / 6 = 2 rows; at 80 high and 10 apart the grid ends 170 below `top`.
    const auto rows = static_cast<double>((count + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
    return top + rows * cellHeight + (rows - 1) * rowSpacing;
}

// Flexible columns share the width, each at least 10 wide.
double flexibleColumn(double width, int columns, double spacing) {
    // A width of 544 with 6 columns 4 apart gives (544 - 20) / 6, about 87.3 each. In a very
    // narrow page the floor of 10 wins, and the columns then run past the given width.
    return std::max(10.0, (width - spacing * (columns - 1)) / columns);
}

// Leaves `enabled` at its default of true; letterGrid changes it afterwards on the item just
// added.
void addPageItem(PageLayout& layout, Kind kind, Rect frame, std::string text = {}, std::optional<AppEntry> entry = {},
                 std::optional<size_t> group = {}) {
    layout.items.push_back({kind, frame, std::move(text), std::move(entry), group});
}

// A header row's title and, when asked, the "All apps" button at its end; the row's bottom.
double placeHeaderRow(PageLayout& layout, const std::string& title, bool withButton, double x, double width, double top,
                      const Measure& measure) {
    // The row is as tall as the taller of title and button, and both are centred in it. A title 16
    // high beside a button 20 high starts 2 below `top`.
    const Size text = measure.text(title, pageTitleFont);
    double height = text.height;
    Size pill;
    if (withButton) {
        pill = pillSize(measure);
        height = std::max(height, pill.height);
    }
    addPageItem(layout, Kind::title, {x, top + (height - text.height) / 2, text.width, text.height}, title);
    if (withButton)
        addPageItem(layout, Kind::allApps, {x + width - pill.width, top + (height - pill.height) / 2, pill.width, pill.height},
                    tr("All apps"));
    return top + height;
}

// Places one group's header row and returns its bottom. `at` is the group's index in the lists; it
// goes into the items so that drawing and accessibility hints can find the group again.
double placeGroupHeader(PageLayout& layout, const StartPageLists::Group& block, size_t at, bool renaming, double x,
                        double width, double top, const std::string& name, const Measure& measure) {
    const Size nameSize = measure.text(name, groupNameFont);
    // The 20 keeps the row from collapsing when the name measures small, and the options button's
    // height is covered as well, so centring the button never gives it a negative offset.
    const double height = std::max({nameSize.height, groupOptionsSize.height, 20.0});
    const Rect options{x + width - groupOptionsSize.width, top + (height - groupOptionsSize.height) / 2,
                       groupOptionsSize.width, groupOptionsSize.height};
    if (renaming) {
        // The field takes the room left of the options button, up to 240. In a row 544 wide, 544 -
        // 6 - 24 = 514 is free, so the field gets 240; in a row 200 wide it gets 170.
        const double fieldWidth = std::min(renameFieldMaxWidth, width - headerSpacing - options.width());
        addPageItem(layout, Kind::renameField, {x, top, fieldWidth, height}, name, std::nullopt, at);
    } else {
        // The clickable part covers the chevron, the name and, for a collapsed group, the count,
        // not the whole row. A name 100 wide gives 10 + 5 + 100 = 115; collapsed with a count 8
        // wide it is 128.
        double labelWidth = chevronWidth + headerLabelSpacing + nameSize.width;
        if (block.group.isCollapsed)
            labelWidth += headerLabelSpacing + measure.text(countText(block.group), countFont).width;
        // A long name must stop short of the options button; otherwise the two frames would
        // overlap and buttonAt would return the header, which comes first in the items.
        labelWidth = std::min(labelWidth, width - headerSpacing - options.width());
        addPageItem(layout, Kind::groupHeader, {x, top, labelWidth, height}, name, std::nullopt, at);
    }
    // The options item is added whether the group shows its label or its rename field, and it has
    // no text, so accessibilityLabel supplies its name.
    addPageItem(layout, Kind::groupOptions, options, {}, std::nullopt, at);
    return top + height;
}

// Builds a text item cut at its tail, so a string wider than its frame is shortened. The callers
// rely on this when they clamp a frame's width.
TextItem pageText(Rect frame, std::string text, FontSpec font, Color color,
                  TextAlignment alignment = TextAlignment::leading) {
    TextItem t;
    t.frame = frame;
    t.text = std::move(text);
    t.font = font;
    t.color = color;
    t.alignment = alignment;
    t.truncatesTail = true;
    return t;
}

// Also used with a clear fill for tiles and rows that are not hovered, so the number of items
// drawn for them does not depend on the hover.
ShapeItem hoverShape(const Rect& frame, Color fill) {
    ShapeItem shape;
    shape.frame = frame;
    shape.shape = ShapeKind::roundedRectangle;
    shape.cornerRadius = hoverRadius;
    shape.fill = Fill(fill);
    return shape;
}

ImageItem iconItem(Rect frame, const platform::Image& icon) {
    ImageItem item;
    item.frame = frame;
    item.image = icon;
    return item;
}

// The letters down the page, each with its head (placed by `head`, which answers its height)
// over the rows of its applications, `insetX` at the sides and `spacing` between items.
template <class Head>
PageLayout letterList(const LetterSections& letters, double width, double insetX, double spacing, double bottom,
                      Head&& head) {
    PageLayout layout;
    // Below twice the inset the rows become zero wide instead of negative.
    const double rowWidth = std::max(0.0, width - 2 * insetX);
    double y = 0;
    bool first = true;
    for (const std::string& letter : letters.letters) {
        // The spacing goes between letters, so the first one starts at the very top. For example,
        // with spacing 2 and a head 23 high, the rows stand at 25 to 59 and 61 to 95, and the next
        // letter begins at 97.
        if (!first) y += spacing;
        first = false;
        y += head(layout, letter, y);
        const auto found = letters.sections.find(letter);
        // A letter without a section keeps its head but gets no rows. Looking it up with find
        // leaves the map unchanged, which its const reference requires.
        if (found == letters.sections.end()) continue;
        for (const AppEntry& entry : found->second) {
            y += spacing;
            addPageItem(layout, Kind::row, {insetX, y, rowWidth, rowHeight}, {}, entry);
            y += rowHeight;
        }
    }
    layout.height = y + bottom;
    return layout;
}

}  // namespace

// Returns the first matching item in the order of insertion. Titles, hints, rename fields, letter
// headings and disabled letter cells are passed over. The result is an index into `items`, the
// same kind of index pageDrawing takes as `hovered`.
std::optional<size_t> PageLayout::buttonAt(Point p) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].isButton() && items[i].frame.contains(p)) return i;
    return std::nullopt;
}

// Stacks the pinned grid, the groups and the recent rows. `y` is the bottom of what has been
// placed so far, and each part adds its own gap before it starts.
PageLayout pinnedPage(const StartPageLists& lists, double width, const std::optional<Uuid>& renaming,
                      const Measure& measure) {
    PageLayout layout;
    const double x = pageInsetX, inner = std::max(0.0, width - 2 * pageInsetX);
    const double tileWidth = flexibleColumn(inner, pinnedColumns, gridColumnSpacing);
    // Shared by the pinned grid and the group grids. Pinned tiles carry no group index, while a
    // group's tiles carry theirs, which tells apart the same application shown in both places.
    auto tiles = [&](const std::vector<AppEntry>& entries, std::optional<size_t> group, double top) {
        return placeGrid(entries.size(), pinnedColumns, x, gridColumnSpacing, tileWidth, tileHeight, gridRowSpacing, top,
                         [&](size_t i, const Rect& frame) {
                             addPageItem(layout, Kind::tile, frame, {}, entries[i], group);
                         });
    };

    double y = placeHeaderRow(layout, tr("Pinned"), true, x, inner, 0, measure);
    // With nothing pinned the grid returns its top unchanged, so the "Pinned" title stays and the
    // gap of 14 is still spent before the next part adds its own.
    y = tiles(lists.pinned, std::nullopt, y + pageSpacing);
    for (size_t at = 0; at < lists.groups.size(); ++at) {
        const auto& block = lists.groups[at];
        // A name that is empty or only whitespace would leave a header without readable text, so
        // it falls back to "Group". This display name also becomes the text of the rename item.
        const std::string name = Text::trimmingWhitespaceAndNewlines(block.group.name).empty()
                                     ? tr("Group")
                                     : Text::trimmingWhitespaceAndNewlines(block.group.name);
        // An empty `renaming` compares unequal to every id, so no group shows a field then.
        y = placeGroupHeader(layout, block, at, renaming == block.group.id, x, inner, y + pageSpacing, name, measure);
        // A collapsed group ends at its header: `y` already holds the header's bottom, so the next
        // part follows directly.
        if (block.group.isCollapsed) continue;
        if (block.entries.empty()) {
            const std::string hint = tr("Right-click an app ▸ Add to group to fill this group.");
            const Size size = measure.text(hint, hintFont);
            // The hint is held to the inner width and cut there, but its height is that of the
            // measured text.
            addPageItem(layout, Kind::hint, {x, y + groupSpacing, std::min(size.width, inner), size.height}, hint);
            y += groupSpacing + size.height;
        } else {
            y = tiles(block.entries, at, y + groupSpacing);
        }
    }
    // "Recent" disappears with its title when the list is empty, unlike "Pinned". Three recent
    // applications fill two rows, 34 + 4 + 34 = 72 high.
    if (!lists.recent.empty()) {
        y = placeHeaderRow(layout, tr("Recent"), false, x, inner, y + pageSpacing, measure);
        const double rowWidth = flexibleColumn(inner, recentColumns, recentColumnSpacing);
        y = placeGrid(lists.recent.size(), recentColumns, x, recentColumnSpacing, rowWidth, rowHeight, recentRowSpacing,
                      y + pageSpacing, [&](size_t i, const Rect& frame) {
                          addPageItem(layout, Kind::row, frame, {}, lists.recent[i]);
                      });
    }
    layout.height = y + pageInsetBottom;
    return layout;
}

// Uses fixed tile sizes, so the width has no influence: the column takes 14 + 3 * 118 + 2 * 4 + 14
// = 390. A group's collapsed state is not consulted here.
PageLayout windows10Tiles(const StartPageLists& lists, double width, const Measure& measure) {
    PageLayout layout;
    const double x = windows10InsetX;
    (void)width;
    auto title = [&](const std::string& text, double top) {
        const Size size = measure.text(text, windows10TitleFont);
        addPageItem(layout, Kind::title, {x, top, size.width, size.height}, text);
        return top + size.height;
    };
    auto tiles = [&](const std::vector<AppEntry>& entries, std::optional<size_t> group, double top) {
        return placeGrid(entries.size(), windows10Columns, x, windows10GridSpacing, windows10TileSize, windows10TileSize,
                         windows10GridSpacing, top, [&](size_t i, const Rect& frame) {
                             addPageItem(layout, Kind::windows10Tile, frame, {}, entries[i], group);
                         });
    };
    double y = title(tr("Pinned"), 12);
    y = tiles(lists.pinned, std::nullopt, y + windows10Spacing);
    for (size_t at = 0; at < lists.groups.size(); ++at) {
        const auto& block = lists.groups[at];
        const std::string trimmed = Text::trimmingWhitespaceAndNewlines(block.group.name);
        // A group's title stands 18 below the previous tiles and 10 above its own, which ties it
        // visibly to what follows. An empty group still gets its title.
        y = title(trimmed.empty() ? tr("Group") : trimmed, y + windows10Spacing + 8);
        y = tiles(block.entries, at, y + windows10Spacing);
    }
    layout.height = y + windows10InsetX;
    return layout;
}

PageLayout allAppsList(const LetterSections& letters, double width, const Measure& measure) {
    constexpr double insetX = 20;
    // The heading is pushed 8 down within its section, and the returned height includes those 8 so
    // the first row clears it. sectionTop subtracts the same 8, so the two must change together.
    return letterList(letters, width, insetX, 2, 12, [&](PageLayout& layout, const std::string& letter, double y) {
        const Size size = measure.text(letter, headingFont);
        addPageItem(layout, Kind::letterHeading, {insetX + 8, y + 8, size.width, size.height}, letter);
        return 8 + size.height;
    });
}

PageLayout windows10List(const LetterSections& letters, double width, const Measure&) {
    constexpr double insetX = 8;
    return letterList(letters, width, insetX, 1, 10, [](PageLayout& layout, const std::string& letter, double y) {
        // The button has a fixed 32 by 28 frame and starts exactly at the section's top, so
        // nothing is measured and sectionTop needs no correction for it.
        addPageItem(layout, Kind::letterButton, {insetX + 8, y, 32, 28}, letter);
        return 28.0;
    });
}

PageLayout letterGrid(const std::vector<std::string>& gridLetters, const LetterSections& letters, double width) {
    PageLayout layout;
    constexpr double inset = 16, spacing = 4;
    constexpr int columns = 4;
    // The grid's fixed columns stand in the middle of the width, at least the inset from its edge.
    const double gridWidth = columns * letterCellSize + (columns - 1) * spacing;
    // The four columns take 4 * 56 + 3 * 4 = 236. A width of 300 leaves (300 - 236) / 2 = 32 on
    // the left; at 250 the result would be 7, so the inset of 16 applies. Rounding down keeps the
    // cells on whole coordinates.
    const double x = std::max(inset, std::floor((width - gridWidth) / 2));
    const double bottom = placeGrid(gridLetters.size(), columns, x, spacing, letterCellSize, letterCellSize, spacing, inset,
                                    [&](size_t i, const Rect& frame) {
                                        addPageItem(layout, Kind::letterCell, frame, gridLetters[i]);
                                        // Must follow the addPageItem call, since it changes the
                                        // item just appended. A disabled cell is drawn faint and
                                        // without a backing, and buttonAt skips it.
                                        layout.items.back().enabled = letters.sections.count(gridLetters[i]) > 0;
                                    });
    layout.height = bottom + inset;
    return layout;
}

// Gives the y at which the letter's section begins, suited to scrolling it to the top. A heading
// placed at 8 answers 0. Letter cells of the grid have the same text but are not matched.
std::optional<double> sectionTop(const PageLayout& layout, const std::string& letter) {
    for (const PageItem& item : layout.items)
        if ((item.kind == Kind::letterButton || item.kind == Kind::letterHeading) && item.text == letter)
            return item.kind == Kind::letterHeading ? item.frame.minY() - 8 : item.frame.minY();
    return std::nullopt;
}

std::string accessibilityLabel(const PageItem& item) {
    // The application's name comes first because tiles and rows are added with an empty text.
    if (item.entry) return item.entry->name;
    if (item.kind == Kind::groupOptions) return tr("Group options");
    return item.text;
}

std::string toolTip(const PageItem& item) { return item.kind == Kind::letterButton ? tr("Jump to a letter") : ""; }

std::string accessibilityHint(const PageItem& item, const StartPageLists& lists) {
    // The bounds check lets an item from an older layout meet shorter lists and get an empty hint
    // instead of reading past the end.
    if (item.kind != Kind::groupHeader || !item.group || *item.group >= lists.groups.size()) return {};
    return tr(lists.groups[*item.group].group.isCollapsed ? "Show the group's apps" : "Hide the group's apps");
}

std::vector<std::string> tileNameLines(const std::string& name, double width, const Measure& measure) {
    std::vector<std::string> words;
    // Splits at spaces and drops the empty pieces, so runs of spaces count as one. When no further
    // space is found, the minimum turns npos into the name's length, and `end + 1` then ends the
    // loop.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find(' ', start), name.size());
        if (end > start) words.emplace_back(name.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    for (; i < words.size(); ++i) {
        const std::string candidate = line.empty() ? words[i] : line + " " + words[i];
        // The first word is taken even when it is too wide, otherwise the first line could stay
        // empty. For "Photo Album Editor" in a width that fits just two of the words, the lines
        // are "Photo Album" and "Editor".
        if (!line.empty() && measure.text(candidate, tileNameFont).width > width) break;
        line = candidate;
    }
    // Added even for an empty name, so the result holds one or two lines and is never empty.
    lines.push_back(line);
    std::string rest;
    // `i` still points at the word that did not fit, so the rest starts there. Its width is not
    // checked; the tail is cut when it is drawn.
    for (; i < words.size(); ++i) rest += (rest.empty() ? "" : " ") + words[i];
    if (!rest.empty()) lines.push_back(rest);
    return lines;
}

void drawAppTile(Drawing& d, const Rect& frame, const AppEntry& entry, const ThemeStyle& style, bool hovered,
                 const platform::Image& icon, const Measure& measure) {
    d.items.push_back(hoverShape(frame, hovered ? style.hoverFill : Color::clear()));
    const double iconTop = frame.minY() + tilePadding;
    d.items.push_back(iconItem({frame.midX() - tileIconSize / 2, iconTop, tileIconSize, tileIconSize}, icon));
    // Inside a tile 80 high, the icon spans 6 to 40 and the name 46 to 74, in two lines of 14. A
    // single line stays in the upper one, so names in a row of tiles start at the same height.
    const double nameTop = iconTop + tileIconSize + 6;
    const auto lines = tileNameLines(entry.name, frame.width(), measure);
    const double lineHeight = tileNameHeight / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        d.items.push_back(pageText({frame.minX(), nameTop + static_cast<double>(i) * lineHeight, frame.width(), lineHeight},
                                   lines[i], tileNameFont, style.popupForeground, TextAlignment::center));
}

void drawWindows10Tile(Drawing& d, const Rect& frame, const AppEntry& entry, bool hovered, const platform::Image& icon) {
    ShapeItem fill;
    fill.frame = frame;
    fill.fill = Fill(windows10TileColor);
    d.items.push_back(fill);
    d.items.push_back(iconItem(centered({44, 44}, frame), icon));
    // The name sits in a strip 14 high that ends 6 above the tile's bottom edge: 98 to 112 in a
    // tile of 118, clear of the centred icon, which ends at 81.
    d.items.push_back(pageText({frame.minX() + 6, frame.maxY() - 6 - 14, frame.width() - 12, 14}, entry.name,
                               tileNameFont, Color::white()));
    ShapeItem outline;
    outline.frame = frame;
    // The outline item is appended in both states; hovering changes just its colour.
    outline.stroke = Stroke{Color::white(hovered ? 0.7 : 0), 2};
    d.items.push_back(outline);
}

void drawAppRow(Drawing& d, const Rect& frame, const AppEntry& entry, const ThemeStyle& style, bool hovered,
                const platform::Image& icon) {
    d.items.push_back(hoverShape(frame, hovered ? style.hoverFill : Color::clear()));
    const Rect iconFrame{frame.minX() + 8, frame.midY() - rowIconSize / 2, rowIconSize, rowIconSize};
    d.items.push_back(iconItem(iconFrame, icon));
    // The name starts 8 + 24 + 10 = 42 from the row's left edge and ends 8 before the right one. A
    // row 268 wide leaves it 218.
    const double nameX = iconFrame.maxX() + 10;
    d.items.push_back(pageText({nameX, frame.minY() + 5, frame.maxX() - 8 - nameX, rowIconSize}, entry.name, rowNameFont,
                               style.popupForeground));
}

// Expects a layout built from these same `lists`: the group header case indexes them without a
// bounds check, and tiles and rows are assumed to carry an entry.
Drawing pageDrawing(const PageLayout& layout, const StartPageLists& lists, const ThemeStyle& style, double width,
                    std::optional<size_t> hovered, const std::optional<Rect>& visible, const IconFor& icon,
                    const Measure& measure) {
    Drawing d;
    d.size = {width, layout.height};
    const bool windows10 = style.theme == TaskbarTheme::windows10;
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const PageItem& item = layout.items[i];
        // Skipping keeps `i` the item's index in the layout, so `hovered` still matches when part
        // of the page is left out. The icon callback is not called for skipped items either.
        if (visible && !visible->intersects(item.frame)) continue;
        const bool lit = hovered == i;
        switch (item.kind) {
            case Kind::title:
                // The theme picks the font windows10Tiles or pinnedPage measured the title with,
                // so the layout must have been made for the same theme.
                d.items.push_back(pageText(item.frame, item.text, windows10 ? windows10TitleFont : pageTitleFont,
                                           style.popupForeground));
                break;
            case Kind::allApps: {
                d.items.push_back(hoverShape(item.frame, style.hoverFill));
                const Size chevron = measure.symbol("chevron.right", pillFont);
                // Reverses pillSize: the label gets what remains after both paddings, the gap and
                // the chevron, and the chevron follows one gap after the label.
                const Rect text{item.frame.minX() + pillPaddingX, item.frame.minY(),
                                item.frame.width() - 2 * pillPaddingX - pillSpacing - chevron.width, item.frame.height()};
                d.items.push_back(pageText(text, item.text, pillFont, style.popupForeground));
                d.items.push_back(SymbolItem{centered(chevron, {text.maxX() + pillSpacing, item.frame.minY(), chevron.width,
                                                                item.frame.height()}),
                                             "chevron.right", pillFont, Fill(style.popupForeground)});
                break;
            }
            case Kind::tile: drawAppTile(d, item.frame, *item.entry, style, lit, icon(item.entry->url), measure); break;
            case Kind::windows10Tile: drawWindows10Tile(d, item.frame, *item.entry, lit, icon(item.entry->url)); break;
            case Kind::row: drawAppRow(d, item.frame, *item.entry, style, lit, icon(item.entry->url)); break;
            case Kind::groupHeader: {
                const StartGroup& group = lists.groups[*item.group].group;
                const char* symbol = group.isCollapsed ? "chevron.right" : "chevron.down";
                const Size chevron = measure.symbol(symbol, chevronFont);
                // The chevron is centred in a fixed slot of 10, so the name does not shift when
                // the symbol changes between right and down.
                d.items.push_back(SymbolItem{centered(chevron, {item.frame.minX(), item.frame.minY(), chevronWidth,
                                                                item.frame.height()}),
                                             symbol, chevronFont, Fill(style.popupForeground)});
                const double nameX = item.frame.minX() + chevronWidth + headerLabelSpacing;
                double nameWidth = measure.text(item.text, groupNameFont).width;
                std::optional<Size> count;
                if (group.isCollapsed) count = measure.text(countText(group), countFont);
                // When the header's width was capped, the name gives way and the count keeps its
                // full width. In a frame 90 wide with a count 8 wide, the name gets 90 - 15 - 13 =
                // 62 and is cut there.
                const double room = item.frame.maxX() - nameX - (count ? headerLabelSpacing + count->width : 0);
                nameWidth = std::min(nameWidth, std::max(0.0, room));
                d.items.push_back(pageText({nameX, item.frame.minY(), nameWidth, item.frame.height()}, item.text,
                                           groupNameFont, style.popupForeground));
                if (count)
                    d.items.push_back(pageText({nameX + nameWidth + headerLabelSpacing, item.frame.minY(), count->width,
                                                item.frame.height()},
                                               countText(group), countFont, style.popupForeground.withOpacity(0.5)));
                break;
            }
            case Kind::groupOptions:
                d.items.push_back(SymbolItem{centered(measure.symbol("ellipsis", optionsFont), item.frame), "ellipsis",
                                             optionsFont, Fill(style.popupForeground)});
                break;
            case Kind::hint:
                d.items.push_back(pageText(item.frame, item.text, hintFont, style.popupForeground.withOpacity(0.6)));
                break;
            // Nothing is drawn for the field; the item just holds its frame, text and group.
            case Kind::renameField: break;
            case Kind::letterHeading:
                d.items.push_back(pageText(item.frame, item.text, headingFont, style.accent));
                break;
            case Kind::letterButton:
                d.items.push_back(pageText(item.frame, item.text, letterButtonFont, style.popupForeground));
                break;
            case Kind::letterCell: {
                if (item.enabled) d.items.push_back(hoverShape(item.frame, style.hoverFill));
                TextItem letter = pageText(item.frame, item.text, letterCellFont,
                                           style.popupForeground.withOpacity(item.enabled ? 1 : 0.3), TextAlignment::center);
                d.items.push_back(letter);
                break;
            }
        }
    }
    return d;
}

}  // namespace tamsel::StartPageLayout
