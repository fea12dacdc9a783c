/*
 * Turns the switcher's model into frames, shapes, images and captions, without touching a widget
 * or keeping state. The layout settles the size of the grid first, then which rows fit and hold
 * the selection, and then builds the cells of those rows. Shapes and images share one drawing,
 * while each text gets a drawing of its own. The scroll position comes in as a row and goes out in
 * the result, so the caller hands it back next time to keep the rows steady.
 */
#include "app/windows/views/WindowSwitcherRoot.h"

#include <algorithm>
#include <cmath>

#include "core/WindowTitle.h"

namespace tamsel {

namespace WindowSwitcherRoot {

namespace {

constexpr double inset = 16;
constexpr double stackSpacing = 12;
constexpr double gridSpacing = 8;
constexpr double cellInset = 6;
constexpr double cellSpacing = 6;
constexpr FontSpec titleFont{11};
constexpr FontSpec labelFont{13, FontSpec::Weight::medium};

ImageItem imageItem(const Rect& frame, ImageSource source, double opacity = 1) {
    ImageItem item;
    item.frame = frame;
    item.image = std::move(source);
    item.opacity = opacity;
    return item;
}

// The text drawn on its own, inside `frame` and clipped to it.
SwitcherCaption caption(TextItem text, const Rect& frame) {
    SwitcherCaption placed;
    placed.frame = frame;
    placed.drawing.size = frame.size;
    // The text arrives in the layout's space and is stored relative to the caption's corner;
    // SwitcherCaption::text() adds the corner back.
    text.frame = text.frame.offsetBy(-frame.minX(), -frame.minY());
    placed.drawing.items.push_back(std::move(text));
    return placed;
}

}  // namespace

// The last number is the pitch and must follow the constants above: title width, two cell insets
// and one grid gap, so 188 + 12 + 8 = 208 with thumbnails and 100 + 12 + 8 = 120 without.
Sizes sizes(bool thumbnails) {
    if (thumbnails) return {{184, 116}, 64, 188, 208};
    return {{96, 52}, 48, 100, 120};
}

std::string label(const SwitcherItem& item) {
    // Each name keeps its own direction: an override in a title reaches neither the dash nor
    // anything drawn after it.
    if (item.title.empty()) return WindowTitle::isolated(item.appName);
    return WindowTitle::isolated(item.appName) + " \u2014 " + WindowTitle::isolated(item.title);
}

std::string cellTitle(const SwitcherItem& item) { return WindowTitle::isolated(item.title.empty() ? item.appName : item.title); }

WindowSwitcherLayout layout(const WindowSwitcherModel& model, const ThemeStyle& style, bool reduceTransparency,
                            const std::function<platform::Image(int32_t pid)>& iconFor, const Measure& measure,
                            Size room, int firstRow) {
    WindowSwitcherLayout out;
    out.background = style.popupBackground(reduceTransparency);
    out.cornerRadius = std::max(style.popupCornerRadius, 4.0);
    const Sizes s = sizes(model.showsThumbnails);
    const int count = static_cast<int>(model.items.size());
    const int columns = model.columns();

    // One height serves all titles, measured on a capital and a descender, so the cells stay
    // equally tall whatever their text.
    const double titleHeight = measure.text("Ag", titleFont).height;
    const double cellWidth = s.titleWidth + 2 * cellInset;
    const double cellHeight = cellInset + s.preview.height + cellSpacing + titleHeight + cellInset;
    // Rounds up, so a partly filled last row counts: 13 items in 5 columns give 17 / 5 = 3 rows.
    // The column count must be at least 1.
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    const int widest = std::min(count, columns);
    const double gridWidth = widest == 0 ? 0 : widest * cellWidth + (widest - 1) * gridSpacing;

    // A selection outside the items, such as in an empty model, counts as none: no label is made
    // and no row is forced into view.
    const bool hasLabel = model.selected >= 0 && model.selected < count;
    Size labelSize;
    if (hasLabel) {
        out.label = label(model.items[model.selected]);
        labelSize = measure.text(out.label, labelFont);
        // A long name may widen the panel beyond a grid of few items, but no further than the
        // pitch of the model's full column count; past that the text is cut at its tail.
        labelSize.width = std::min(labelSize.width, s.pitch * columns);
    }

    // The rows that fit the room (at least one) show; the others scroll, so that the selection
    // stays in view, and only the cells that show are built.
    const double labelPart = hasLabel ? stackSpacing + labelSize.height : 0;
    const double gridRoom = room.height - 2 * inset - labelPart;
    // A grid of n rows has n - 1 gaps, so one gap is added to the room to divide by whole row
    // steps. With cells 148 high and 500 of room, 508 / 156 gives 3 rows, which take 460.
    const double fitting = std::floor((gridRoom + gridSpacing) / (cellHeight + gridSpacing));
    // The comparison comes before the cast because an unbounded room makes `fitting` infinite,
    // which has no int value. A room too small even for the label gives a negative number, raised
    // to one row, while an empty grid stays at none.
    const int shownRows = fitting >= rows ? rows : std::min(rows, std::max(1, static_cast<int>(std::max(0.0, fitting))));
    // The earlier first row may lie past the end once items have gone, so it is clamped, then
    // moved just far enough to show the selection. With 6 rows, 3 shown from row 0 and the
    // selection in row 4, it becomes 4 - 3 + 1 = 2.
    int first = std::clamp(firstRow, 0, std::max(0, rows - shownRows));
    if (hasLabel) {
        const int selectedRow = model.selected / columns;
        if (selectedRow < first) first = selectedRow;
        if (selectedRow >= first + shownRows) first = selectedRow - shownRows + 1;
    }
    out.firstRow = first;
    out.shownRows = shownRows;
    out.rows = rows;
    out.firstItem = std::min(count, first * columns);
    const int endItem = std::min(count, (first + shownRows) * columns);

    const double gridHeight = shownRows == 0 ? 0 : shownRows * cellHeight + (shownRows - 1) * gridSpacing;
    const double innerWidth = std::max(gridWidth, labelSize.width);
    const double innerHeight = gridHeight + labelPart;
    out.size = {innerWidth + 2 * inset, innerHeight + 2 * inset};

    // Centres the grid when the label is the wider of the two. A short last row still starts at
    // the left column.
    const double gridX = inset + (innerWidth - gridWidth) / 2;
    for (int i = out.firstItem; i < endItem; ++i) {
        const SwitcherItem& item = model.items[i];
        const bool selected = i == model.selected;
        const Rect cell{gridX + (i % columns) * (cellWidth + gridSpacing),
                        inset + (i / columns - first) * (cellHeight + gridSpacing), cellWidth, cellHeight};
        out.cells.push_back(cell);

        ShapeItem back;
        back.frame = cell;
        back.shape = ShapeKind::roundedRectangle;
        back.cornerRadius = style.buttonCornerRadius + 2;
        back.fill = selected ? style.activeFill : Color::clear();
        out.content.items.push_back(back);

        const Rect preview{cell.midX() - s.preview.width / 2, cell.minY() + cellInset, s.preview.width, s.preview.height};
        out.previews.push_back(preview);
        const platform::Image icon = iconFor ? iconFor(item.pid) : platform::Image{};
        // Stays null for a private window even if a thumbnail is there, and for one without a
        // bitmap or with an empty side, which would make the scale below divide by zero. Such
        // cells show the icon instead.
        const PreviewService::Image* image = nullptr;
        if (model.showsThumbnails && !item.isPrivate)
            if (const auto it = model.thumbnails.find(item.id); it != model.thumbnails.end() && it->second.bitmap &&
                                                                 it->second.size.width > 0 && it->second.size.height > 0)
                image = &it->second;
        out.showsImage.push_back(image != nullptr);
        if (image) {
            // The smaller ratio keeps the whole image inside the preview: 1280 x 800 in 184 x 116
            // scales by 0.14375 to 184 x 115. Small images are enlarged the same way.
            const double scale = std::min(preview.width() / image->size.width, preview.height() / image->size.height);
            const Rect fitted = centered({image->size.width * scale, image->size.height * scale}, preview);
            out.content.items.push_back(imageItem(fitted, image->bitmap));
            // The application's icon sits on the image's lower right corner, reaching 4 points
            // past both edges. It follows the fitted image, not the preview area, so it stays
            // attached to narrow windows too.
            out.content.items.push_back(imageItem({fitted.maxX() - 22 + 4, fitted.maxY() - 22 + 4, 22, 22}, icon));
        } else {
            out.content.items.push_back(
                imageItem(centered({s.icon, s.icon}, preview), icon, item.minimized ? 0.6 : 1));
        }

        TextItem title;
        title.frame = {cell.midX() - s.titleWidth / 2, preview.maxY() + cellSpacing, s.titleWidth, titleHeight};
        title.text = cellTitle(item);
        title.font = titleFont;
        title.color = style.popupForeground.withOpacity(item.minimized ? 0.7 : 1);
        title.alignment = TextAlignment::center;
        title.truncatesTail = true;
        // Marks stacked on the title stay under the preview and inside the cell.
        const Rect captionFrame{title.frame.minX(), title.frame.minY(), title.frame.width(), cell.maxY() - title.frame.minY()};
        out.captions.push_back(caption(std::move(title), captionFrame));

        if (selected) {
            // The ring reuses the cell's shape without its fill, as it is added after the preview
            // and would otherwise cover it.
            ShapeItem ring = back;
            ring.fill.reset();
            ring.stroke = Stroke{style.accent, 2};
            out.content.items.push_back(ring);
        }
    }

    if (rows > shownRows) {
        // Where the shown rows stand among all, in the padding right of the grid.
        const double knob = std::max(20.0, gridHeight * shownRows / rows);
        ShapeItem indicator;
        indicator.frame = {inset + innerWidth + (inset - scrollIndicatorWidth) / 2,
                           inset + (gridHeight - knob) * first / (rows - shownRows), scrollIndicatorWidth, knob};
        indicator.shape = ShapeKind::capsule;
        indicator.fill = style.popupForeground.withOpacity(0.35);
        out.content.items.push_back(indicator);
        out.indicator = indicator.frame;
    }

    if (hasLabel) {
        out.labelFrame = {inset + (innerWidth - labelSize.width) / 2, inset + gridHeight + stackSpacing, labelSize.width,
                          labelSize.height};
        TextItem text;
        text.frame = out.labelFrame;
        text.text = out.label;
        text.font = labelFont;
        text.color = style.popupForeground;
        text.alignment = TextAlignment::center;
        text.truncatesTail = true;
        // Marks stacked on the name stay off the grid above it.
        const Rect labelRoom{out.labelFrame.minX(), out.labelFrame.minY(), out.labelFrame.width(),
                             out.size.height - out.labelFrame.minY()};
        out.captions.push_back(caption(std::move(text), labelRoom));
    }
    out.content.size = out.size;
    out.content.accessibilityLabel = "Window switcher";
    return out;
}

}  // namespace WindowSwitcherRoot

}  // namespace tamsel
