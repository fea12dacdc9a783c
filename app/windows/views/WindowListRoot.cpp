/*
 * Lays out the popup's content as data: a drawing, the frames of its windows and the areas that
 * react to clicks, with y growing downwards. layout chooses by mode between tooltip, list and
 * thumbnail cards, which fill the same WindowListLayout. List and thumbnails both hand their rows
 * to placeRows, which builds only those in the scrolled viewport. Rows and cards are made anew
 * from the model for each layout, and windowAt and hitAt later answer the pointer from the stored
 * frames alone.
 */
#include "app/windows/views/WindowListRoot.h"

#include <algorithm>
#include <cmath>

#include "core/Localization.h"
#include "core/WindowTitle.h"

namespace tamsel {

namespace {

using Mode = WindowListModel::Mode;
using Hint = WindowListModel::ThumbnailHint;

// The icon font's cross is smaller than the system's at one size: at 12 it draws the 7-point
// cross the system draws at 9 bold.
constexpr FontSpec closeFont{12, FontSpec::Weight::bold};

TextItem text(const Rect& frame, std::string value, FontSpec font, Color color) {
    TextItem item;
    item.frame = frame;
    item.text = std::move(value);
    item.font = font;
    item.color = color;
    return item;
}

ShapeItem roundedFill(const Rect& frame, double radius, Color color) {
    ShapeItem shape;
    shape.frame = frame;
    shape.shape = ShapeKind::roundedRectangle;
    // Callers pass the popup's radius less 2 or 3, which falls below zero for a theme with nearly
    // square corners.
    shape.cornerRadius = std::max(0.0, radius);
    shape.fill = color;
    return shape;
}

ImageItem imageItem(const Rect& frame, ImageSource source) {
    ImageItem item;
    item.frame = frame;
    item.image = std::move(source);
    return item;
}

// The xmark of a close button, centred in its frame.
SymbolItem closeMark(const Rect& button, const Measure& measure, Color color) {
    const Size glyph = measure.symbol("xmark", closeFont);
    return {centered(glyph, button), "xmark", closeFont, color};
}

// Hover wins over active, so the row under the pointer stands out even when it is the current
// window.
Color fillFor(const ThemeStyle& style, bool hovered, bool active) {
    if (hovered) return style.hoverFill;
    if (active) return style.activeFill;
    return Color::clear();
}

// Both must hold: a focused window of an item that is not active is not marked.
bool isActive(const TaskbarItem& item, const WindowRecord& window) { return item.isActive && window.isFocused; }

// A missing and an empty title both fall back to the application's name, so a row is not left
// blank for lack of a title.
std::string titleOf(const TaskbarItem& item, const WindowRecord& window) {
    return window.title && !window.title->empty() ? *window.title : item.appName;
}

// The list's header: the application's icon and name.
struct Header {
    static constexpr FontSpec font{11, FontSpec::Weight::semibold};
    // 6 points above, then the higher of icon and name: a name 13 high gives 20, one 17 high gives
    // 23.
    double height(const std::string& name, const Measure& measure) const {
        return 6 + std::max(14.0, measure.text(name, font).height);
    }
    // Padding, icon, space, name, padding: a name 60 wide needs 8 + 14 + 6 + 60 + 8 = 96.
    double idealWidth(const std::string& name, const Measure& measure) const {
        return 8 + 14 + 6 + measure.text(name, font).width + 8;
    }
};

constexpr FontSpec hintFont{10};

}  // namespace

// --- WindowRow ---

WindowRow WindowRow::make(const TaskbarItem& item, const WindowRecord& window, const ThemeStyle& style, bool hovered) {
    WindowRow row;
    row.title = titleOf(item, window);
    row.minimized = window.minimized;
    row.active = isActive(item, window);
    row.style = style;
    row.hovered = hovered;
    return row;
}

// Measured on the first call and kept. Title and active must be set before that, since both decide
// the width and a later change would leave the old size in use.
Size WindowRow::titleSize(const Measure& measure) const {
    if (!measuredTitle) measuredTitle = measure.text(title, titleFont());
    return *measuredTitle;
}

std::string WindowRow::symbolName() const { return minimized ? "arrow.down.right.and.arrow.up.left" : "macwindow"; }

FontSpec WindowRow::titleFont() const { return {12, active ? FontSpec::Weight::semibold : FontSpec::Weight::regular}; }

double WindowRow::idealWidth(const Measure& measure) const {
    return paddingX + symbolWidth + spacing + titleSize(measure).width + spacing + closeSide + paddingX;
}

// Gives the width for a window without building its whole row. It has to add up the same parts as
// the member above and as draw, or the popup would be sized for other rows than it shows.
double WindowRow::idealWidth(const std::string& title, bool active, const Measure& measure) {
    WindowRow row;
    row.active = active;
    return paddingX + symbolWidth + spacing + measure.text(title, row.titleFont()).width + spacing + closeSide + paddingX;
}

// One height for all rows, whatever their title or state: the largest of the close button, both
// symbols and both font weights. placeRows relies on this to find a row's position by
// multiplication instead of measuring the rows before it.
double WindowRow::height(const Measure& measure) {
    double content = closeSide;
    for (const char* symbol : {"macwindow", "arrow.down.right.and.arrow.up.left"})
        content = std::max(content, measure.symbol(symbol, {11}).height);
    for (const auto weight : {FontSpec::Weight::regular, FontSpec::Weight::semibold})
        content = std::max(content, measure.text("", {12, weight}).height);
    return content + 2 * paddingY;
}

Color WindowRow::fill() const { return fillFor(style, hovered, active); }

// Draws the row into `frame` and answers the areas for selecting and closing, in the same
// coordinates as `frame`.
std::pair<Rect, Rect> WindowRow::draw(Drawing& drawing, const Rect& frame, const Measure& measure) const {
    drawing.items.push_back(roundedFill(frame, style.popupCornerRadius - 3, fill()));
    const Color colour = style.popupForeground;
    const double left = frame.minX() + paddingX;
    // The close button is placed from the right edge and the title gets what remains between it
    // and the symbol, down to zero in a narrow frame.
    const double closeX = frame.maxX() - paddingX - closeSide;
    const double midY = frame.midY();

    const Size glyph = measure.symbol(symbolName(), {11});
    drawing.items.push_back(
        SymbolItem{centered(glyph, Rect{left, midY - glyph.height / 2, symbolWidth, glyph.height}), symbolName(), {11}, colour});
    const double titleX = left + symbolWidth + spacing;
    const Size size = titleSize(measure);
    // Made with the whole title first, because the truncation below reads the font and the width
    // from this item. The full width already measured is handed along.
    TextItem titleItem =
        text({titleX, midY - size.height / 2, std::max(0.0, closeX - spacing - titleX), size.height}, title, titleFont(), colour);
    titleItem.text =
        WindowListRoot::isolatedMiddleTruncated(title, titleItem.font, titleItem.frame.width(), measure, size.width);
    drawing.items.push_back(std::move(titleItem));

    const Rect close{closeX, midY - closeSide / 2, closeSide, closeSide};
    // Without hover the cross is only dimmed, not left out, and its area reacts in both cases.
    drawing.items.push_back(closeMark(close, measure, colour.withOpacity(hovered ? 1 : 0.45)));
    // Ends one spacing before the close button, so the two areas do not overlap and a click in the
    // gap does neither.
    const Rect select{left, frame.minY() + paddingY, std::max(0.0, closeX - spacing - left), frame.height() - 2 * paddingY};
    return {select, close};
}

// --- ThumbnailCard ---

ThumbnailCard ThumbnailCard::make(const TaskbarItem& item, const WindowRecord& window, const WindowListModel& model,
                                  const platform::Image& icon, const ThemeStyle& style, bool hovered) {
    ThumbnailCard card;
    card.title = titleOf(item, window);
    card.icon = icon;
    // Without a loaded image the field stays empty, and draw shows the placeholder.
    if (const auto it = model.thumbnails.find(window.id); it != model.thumbnails.end()) card.image = it->second;
    card.minimized = window.minimized;
    card.isPrivate = model.privateWindowIDs.contains(window.id);
    card.active = isActive(item, window);
    card.style = style;
    card.hovered = hovered;
    return card;
}

// The order matters: a private window that is also minimized says that its preview is hidden.
std::pair<std::string, std::string> ThumbnailCard::placeholder() const {
    if (isPrivate) return {"lock.fill", tr("Preview hidden")};
    if (minimized) return {"arrow.down.right.and.arrow.up.left", tr("Minimized")};
    return {"macwindow", tr("No preview")};
}

Size ThumbnailCard::titleSize(const Measure& measure) const {
    if (!measuredTitle) measuredTitle = measure.text(title, titleFont);
    return *measuredTitle;
}

namespace {
// As high as the tallest of icon, title and close button. height and draw both take it from here,
// so the picture ends exactly one padding above the card's lower edge.
double cardHeaderHeight(const ThumbnailCard& card, const Measure& measure) {
    return std::max({14.0, card.titleSize(measure).height, ThumbnailCard::closeSide});
}
}  // namespace

double ThumbnailCard::height(const Measure& measure) const {
    return padding + cardHeaderHeight(*this, measure) + 6 + picture.height + padding;
}

Color ThumbnailCard::fill() const { return fillFor(style, hovered, active); }

// Draws the card with its top left corner at `origin` and answers the picture's area, which
// selects the window, and the close button's. The header beside the button belongs to neither.
std::pair<Rect, Rect> ThumbnailCard::draw(Drawing& drawing, Point origin, const Measure& measure) const {
    const Rect frame{origin, {width, height(measure)}};
    drawing.items.push_back(roundedFill(frame, style.popupCornerRadius - 2, fill()));
    const Color colour = style.popupForeground;
    const double left = frame.minX() + padding;
    const double headerHeight = cardHeaderHeight(*this, measure);
    const double headerMid = frame.minY() + padding + headerHeight / 2;

    drawing.items.push_back(imageItem({left, headerMid - 7, 14, 14}, icon));
    const double closeX = frame.maxX() - padding - closeSide;
    const double titleX = left + 14 + 5;
    // The local hides the method of the same name, hence the explicit this.
    const Size titleSize = this->titleSize(measure);
    TextItem titleItem = text({titleX, headerMid - titleSize.height / 2, std::max(0.0, closeX - 5 - titleX), titleSize.height},
                              title, titleFont, colour);
    titleItem.text =
        WindowListRoot::isolatedMiddleTruncated(title, titleItem.font, titleItem.frame.width(), measure, titleSize.width);
    drawing.items.push_back(std::move(titleItem));
    const Rect close{closeX, headerMid - closeSide / 2, closeSide, closeSide};
    drawing.items.push_back(closeMark(close, measure, colour.withOpacity(closeOpacity())));

    const Rect area{left, frame.minY() + padding + headerHeight + 6, picture.width, picture.height};
    drawing.items.push_back(roundedFill(area, 4, Color::black(0.15)));
    // An image without width or height would make the scale below divide by zero, so it gets the
    // placeholder as well.
    if (image && image->bitmap && image->size.width > 0 && image->size.height > 0) {
        // Scaled to fit, its aspect kept.
        const double scale = std::min(area.width() / image->size.width, area.height() / image->size.height);
        // For an image of 800 by 600 in an area of 200 by 120 the scale is the smaller of 0.25 and
        // 0.2, which gives 160 by 120. It is not capped at 1, so small images grow.
        const Size fitted{image->size.width * scale, image->size.height * scale};
        drawing.items.push_back(imageItem(centered(fitted, area), image->bitmap));
    } else {
        const auto [symbol, label] = placeholder();
        const Color dim = colour.withOpacity(0.6);
        const Size glyph = measure.symbol(symbol, {18});
        const Size words = measure.text(label, {10});
        // Symbol, gap and label are centred as one block: a glyph 20 high and a label 12 high make
        // 36, so the block starts 18 above the middle.
        const double top = area.midY() - (glyph.height + 4 + words.height) / 2;
        drawing.items.push_back(SymbolItem{{area.midX() - glyph.width / 2, top, glyph.width, glyph.height}, symbol, {18}, dim});
        TextItem caption = text({area.midX() - words.width / 2, top + glyph.height + 4, words.width, words.height}, label,
                                {10}, dim);
        caption.alignment = TextAlignment::center;
        drawing.items.push_back(std::move(caption));
    }
    return {area, close};
}

// --- Layout ---

std::optional<std::string> WindowListLayout::windowAt(Point p) const {
    // Row frames were cut to the viewport when they were stored, so a part scrolled out of sight
    // is not found.
    for (const auto& [id, frame] : windows)
        if (frame.contains(p)) return id;
    return std::nullopt;
}

const WindowListHit* WindowListLayout::hitAt(Point p) const {
    // Searched from the back, so that of overlapping areas the one added last wins. The pointer
    // answered leads into `hits` and holds only while that vector is unchanged.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (it->frame.contains(p)) return &*it;
    return nullptr;
}

namespace WindowListRoot {

std::optional<std::string> hintText(Hint hint) {
    switch (hint) {
        case Hint::none: return std::nullopt;
        case Hint::needsPermission: return tr("Allow screen recording to see previews…");
        case Hint::needsNewerMacOS: return tr("Window previews need macOS 14 or later.");
    }
    return std::nullopt;
}

namespace {

std::function<double(std::string_view)> widthIn(const FontSpec& font, const Measure& measure) {
    // Holds font and measure by reference, so the function must not be kept beyond the call that
    // passed them in.
    return [&font, &measure](std::string_view text) { return measure.text(text, font).width; };
}

}  // namespace

std::string middleTruncated(const std::string& text, const FontSpec& font, double width, const Measure& measure,
                            std::optional<double> fullWidth) {
    return WindowTitle::middleTruncated(text, width, widthIn(font, measure), fullWidth);
}

// Shortens like middleTruncated, but isolates the text's direction, so that right-to-left titles
// do not disturb what stands around them.
std::string isolatedMiddleTruncated(const std::string& text, const FontSpec& font, double width, const Measure& measure,
                                    std::optional<double> fullWidth) {
    const auto cut = WindowTitle::middleCut(text, width, widthIn(font, measure), fullWidth);
    // No cut means that the text fits. Otherwise the pair gives the end of the head and the start
    // of the tail as byte offsets: {4, 9} in "Document one" leaves "Docu", the ellipsis and "one".
    if (!cut) return WindowTitle::isolated(text);
    const std::string_view whole(text);
    // Left out with the middle, the end of an override would let it run on over the rest.
    return WindowTitle::isolated(whole.substr(0, cut->first)) + "…" + WindowTitle::isolated(whole.substr(cut->second));
}

// Leaving clears the hover only for its own window. When the pointer goes from A to B and B's
// entry is reported before A's leave, B stays hovered.
void hoverChange(WindowListModel& model, const std::string& windowID, bool on) {
    if (on)
        model.hoveredWindowID = windowID;
    else if (model.hoveredWindowID == windowID)
        model.hoveredWindowID.reset();
}

namespace {

// The rows of the item's windows from `first` on, one under the other `gap` apart below `top`,
// `x` to `x + width`, in a viewport at most `room` high (at least one row): the rows that do not
// fit scroll, and only those that show are built. Answers the viewport's bottom.
double placeRows(WindowListLayout& out, const WindowListModel& model, size_t first, double x, double width,
                 double top, double gap, double room, double scroll, const ThemeStyle& style,
                 const std::optional<std::string>& hovered, const Measure& measure) {
    // The item must be set; layout returns before coming here without one.
    const TaskbarItem& item = *model.item;
    // Without rows, the viewport and the scroll fields keep their initial values and the content
    // simply ends at `top`.
    if (first >= item.windows.size()) return top;
    const double height = WindowRow::height(measure);
    const double step = gap + height;
    // Each row counts with the gap above it. Rows 24 high with a gap of 2 make a step of 26, so
    // ten rows need 260; in a room of 130 they show 130 and can scroll by 130.
    const double whole = static_cast<double>(item.windows.size() - first) * step;
    const double shown = std::min(whole, std::max(room, step));
    out.rowStep = step;
    out.scrollLimit = whole - shown;
    // A scroll left over from a longer list or a smaller room is pulled back into range, and the
    // value in use is reported in the layout.
    out.scroll = std::clamp(scroll, 0.0, out.scrollLimit);
    out.viewport = {x, top, width, shown};
    const auto count = item.windows.size() - first;
    // From the first row touching the viewport to one past the last. With a step of 26, a scroll
    // of 40 and 130 shown, this is floor(1.54) = 1 and ceil(6.54) = 7, so rows 1 to 6 are built.
    const auto from = static_cast<size_t>(std::floor(out.scroll / step));
    const auto to = std::min(count, static_cast<size_t>(std::ceil((out.scroll + shown) / step)));
    for (size_t i = from; i < to; ++i) {
        const WindowRecord& window = item.windows[first + i];
        // The gap comes before the row: in the same example row 1 starts at 26 + 2 - 40 = -12 from
        // `top`, so its upper part is cut.
        const Rect frame{x, top + static_cast<double>(i) * step + gap - out.scroll, width, height};
        const auto visible = frame.intersection(out.viewport);
        // A step may reach into the viewport with nothing but its gap; such a row is not built.
        if (!visible) continue;
        const WindowRow row = WindowRow::make(item, window, style, hovered == window.id);
        PlacedRow placed{frame.origin, {}};
        placed.drawing.size = frame.size;
        // The row is drawn from 0, 0 in a drawing of its own and placed by its origin. The areas
        // it answers are therefore moved by the frame's corner before they join the popup's hits.
        const auto [select, close] = row.draw(placed.drawing, {0, 0, width, height}, measure);
        out.rows.push_back(std::move(placed));
        out.windows.emplace_back(window.id, *visible);
        // A button cut by the viewport reacts only where it shows.
        for (const auto& [kind, area] : {std::pair{WindowListHit::Kind::select, select}, std::pair{WindowListHit::Kind::close, close}})
            if (const auto part = area.offsetBy(frame.minX(), frame.minY()).intersection(out.viewport))
                out.hits.push_back({kind, window.id, *part});
    }
    if (out.scrollLimit > 0) {
        // Where the rows stand, in the padding beside them.
        const double knob = std::max(20.0, shown * shown / whole);
        // The knob takes the shown share of the track, at least 20 points. With 130 of 260 shown
        // it is 65 long, and at half the scroll limit it stands at (130 - 65) * 0.5 = 32.5 below
        // `top`. The limit is above zero here, so the division holds.
        const double knobY = top + (shown - knob) * (out.scroll / out.scrollLimit);
        ShapeItem indicator;
        indicator.frame = {x + width + 0.5, knobY, scrollIndicatorWidth, knob};
        indicator.shape = ShapeKind::capsule;
        indicator.fill = style.popupForeground.withOpacity(0.35);
        out.content.items.push_back(indicator);
    }
    return top + shown;
}

// Finds the width from header, titles and hint first, then stacks header, rows and hint downwards.
// The rows get the height the other two leave.
void layoutList(WindowListLayout& out, const WindowListModel& model, const ThemeStyle& style,
                const platform::Image& icon, const std::optional<std::string>& hovered, const Measure& measure,
                Size room, double scroll) {
    const TaskbarItem& item = *model.item;
    double widest = Header{}.idealWidth(item.appName, measure);
    // The list stops widening at its widest: a list of many windows measures only until then.
    for (const WindowRecord& window : item.windows) {
        // The 8 are the popup's own margins of 4 on each side, added again where the width is
        // clamped.
        if (widest + 8 >= listMaxWidth) break;
        widest = std::max(widest, WindowRow::idealWidth(titleOf(item, window), isActive(item, window), measure));
    }
    const auto hint = hintText(model.hint);
    Size hintSize;
    if (hint) {
        hintSize = measure.text(*hint, hintFont);
        widest = std::max(widest, 8 + hintSize.width + 8);
    }
    const double width = std::clamp(widest + 8, listMinWidth, listMaxWidth);
    const double inner = width - 8;
    double y = 4;

    // Header.
    const Color headerColour = style.popupForeground.withOpacity(0.7);
    const double headerHeight = Header{}.height(item.appName, measure);
    // The header's height includes the 6 points above it, so the middle is taken of the rest: a
    // height of 20 gives 4 + 6 + 7 = 17, and the icon reaches from 10 to 24.
    const double headerMid = y + 6 + (headerHeight - 6) / 2;
    out.content.items.push_back(imageItem({4 + 8, headerMid - 7, 14, 14}, icon));
    const Size name = measure.text(item.appName, Header::font);
    // At the list's greatest width a long name may not fit; it is then held to the space between
    // icon and right padding and cut at its end.
    TextItem nameItem = text({4 + 8 + 14 + 6, headerMid - name.height / 2, std::min(name.width, inner - 8 - 14 - 6 - 8), name.height},
                             item.appName, Header::font, headerColour);
    nameItem.truncatesTail = true;
    out.content.items.push_back(std::move(nameItem));
    y += headerHeight;

    // Taken off the rows' room in advance, so the hint stays in view while the rows scroll. A hint
    // 12 high reserves 2 + 12 + 4 + 4 = 22, no hint just the margin of 4.
    const double below = (hint ? 2 + hintSize.height + 4 : 0) + 4;
    y = placeRows(out, model, 0, 4, inner, y, 2, room.height - y - below, scroll, style, hovered, measure);
    if (hint) {
        y += 2;
        const Rect frame{4 + 8, y, std::min(hintSize.width, inner - 16), hintSize.height};
        // Only the permission hint reacts to a click: it has the accent colour and a hit area with
        // an empty window id, as it belongs to no window. The other hint is plain dimmed text.
        const bool button = model.hint == Hint::needsPermission;
        TextItem line = text(frame, *hint, hintFont,
                             button ? style.accent : style.popupForeground.withOpacity(0.55));
        line.truncatesTail = true;
        out.content.items.push_back(std::move(line));
        if (button) out.hits.push_back({WindowListHit::Kind::hint, "", frame});
        y += hintSize.height + 4;
    }
    out.size = {width, y + 4};
}

// Places the first windows as cards side by side and those beyond maxCards as rows below them.
void layoutThumbnails(WindowListLayout& out, const WindowListModel& model, const ThemeStyle& style,
                      const platform::Image& icon, const std::optional<std::string>& hovered, const Measure& measure,
                      Size room, double scroll) {
    const TaskbarItem& item = *model.item;
    const size_t cardCount = std::min(item.windows.size(), static_cast<size_t>(WindowListModel::maxCards));
    std::vector<ThumbnailCard> cards;
    double cardsHeight = 0;
    for (size_t i = 0; i < cardCount; ++i) {
        cards.push_back(ThumbnailCard::make(item, item.windows[i], model, icon, style, hovered == item.windows[i].id));
        // Titles may differ in height, so the rows begin below the tallest card.
        cardsHeight = std::max(cardsHeight, cards.back().height(measure));
    }
    // Three cards take three widths and two gaps of 8. The test for zero keeps the unsigned
    // cardCount - 1 from wrapping round to a huge number.
    double inner = cardCount * ThumbnailCard::width + (cardCount > 0 ? (cardCount - 1) * 8.0 : 0);
    // Titles of the remaining rows widen the popup only when they need more than the cards do, and
    // measuring stops once the greatest list width is reached.
    for (size_t i = cardCount; i < item.windows.size() && inner < listMaxWidth; ++i)
        inner = std::max(inner, WindowRow::idealWidth(titleOf(item, item.windows[i]), isActive(item, item.windows[i]), measure));

    double x = 8;
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::string& id = item.windows[i].id;
        const auto [picture, close] = cards[i].draw(out.content, {x, 8}, measure);
        out.windows.emplace_back(id, Rect{x, 8, ThumbnailCard::width, cards[i].height(measure)});
        out.cards.push_back(id);
        out.hits.push_back({WindowListHit::Kind::select, id, picture});
        out.hits.push_back({WindowListHit::Kind::close, id, close});
        x += ThumbnailCard::width + 8;
    }
    const double top = 8 + cardsHeight;
    // Starts with the first window that has no card. When none is left it answers `top`, and the
    // popup ends 8 points below the cards.
    const double y = placeRows(out, model, cardCount, 8, inner, top, 4, room.height - top - 8, scroll, style, hovered, measure);
    out.size = {inner + 16, y + 8};
}

}  // namespace

WindowListLayout layout(const WindowListModel& model, const ThemeStyle& style, bool reduceTransparency,
                        const platform::Image& icon, const std::optional<std::string>& hovered,
                        const Measure& measure, Size room, double scroll) {
    WindowListLayout out;
    out.style = style;
    // Without an item the layout carries just the style: nothing to draw and nothing to hit.
    if (!model.item) return out;
    out.background = style.popupBackground(reduceTransparency);
    out.cornerRadius = style.popupCornerRadius;
    switch (model.mode) {
        case Mode::tooltip: {
            // A title wider than the screen is cut at its end.
            const Size title = measure.text(model.item->title, {12});
            // The text has 10 points on each side: in a room 300 wide a title of 350 is held to
            // 280, and the popup becomes exactly 300 wide.
            const double shown = std::max(0.0, std::min(title.width, room.width - 20));
            TextItem line =
                text({10, 6, shown, title.height}, WindowTitle::isolated(model.item->title), {12}, style.popupForeground);
            line.truncatesTail = true;
            out.content.items.push_back(std::move(line));
            out.size = {shown + 20, title.height + 12};
            break;
        }
        case Mode::list: layoutList(out, model, style, icon, hovered, measure, room, scroll); break;
        case Mode::thumbnails: layoutThumbnails(out, model, style, icon, hovered, measure, room, scroll); break;
    }
    out.content.size = out.size;
    ShapeItem border;
    // Half a point inside the edge, a stroke of 1 point lies wholly within the popup instead of
    // losing its outer half.
    border.frame = Rect{{0, 0}, out.size}.insetBy(0.5, 0.5);
    border.shape = ShapeKind::roundedRectangle;
    border.cornerRadius = out.cornerRadius;
    border.stroke = Stroke{style.topBorder, 1};
    // Comes last because the size is known only after the mode's own layout.
    out.content.items.push_back(border);
    return out;
}

}  // namespace WindowListRoot

}  // namespace tamsel
