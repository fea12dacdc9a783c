/*
 * Turns the chosen search look into a drawing. The hidden look gives an empty one and the icon
 * look is handed to the shared icon button, while the labelled button and both box styles build a
 * background and let one helper add the symbol and text. `searchStyle` picks the look first, and
 * the theme matters for the box's shape only after that.
 */
#include "app/taskbar/SearchButtonView.h"

#include <algorithm>

#include "app/taskbar/IconButtonView.h"
#include "core/Localization.h"

namespace tamsel {

namespace {

const FontSpec symbolFont{13};
const FontSpec textFont{12};

// A row of the symbol and a text, starting at `x`, centred vertically in `height` (offset by
// `top`), in `color`; the text may be see-through.
void addRow(Drawing& drawing, const Measure& measure, double x, double top, double height, double spacing,
            const std::string& text, Color color, double textOpacity, double maxX) {
    const Size symbol = measure.symbol(SearchButtonView::symbolName, symbolFont);
    const Size label = measure.text(text, textFont);
    // Symbol and text are each centred by their own height, so they share a middle line even when
    // their heights differ.
    const Rect symbolFrame(x, top + (height - symbol.height) / 2, symbol.width, symbol.height);
    const double textX = symbolFrame.maxX() + spacing;
    drawing.items.push_back(SymbolItem{symbolFrame, SearchButtonView::symbolName, symbolFont, color});
    // The text is cut at `maxX`, not the symbol. In a flat field 200 wide the limit is 182; a
    // 13-point symbol puts the text at 31, leaving it at most 151. Past the limit the width
    // becomes 0 instead of negative.
    drawing.items.push_back(TextItem{Rect(textX, top + (height - label.height) / 2, std::max(0.0, std::min(label.width, maxX - textX)),
                                          label.height),
                                     text, textFont, color.withOpacity(textOpacity), TextAlignment::leading, true, 1, {}});
}

}  // namespace

double SearchButtonView::width() const { return metrics.searchWidth(searchStyle, style.theme); }

Drawing SearchButtonView::drawing(const Measure& measure) const {
    const double w = width(), barHeight = metrics.barHeight;
    switch (searchStyle) {
    case SearchStyle::hidden: return {};
    case SearchStyle::icon: return IconButtonView{symbolName, style, metrics, hovered, std::nullopt}.drawing();
    case SearchStyle::iconAndLabel: {
        const Rect frame(0, 0, w, barHeight - 4);
        Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
        const std::string text = tr("Search");
        // The 6 here must equal the spacing passed to `addRow`, or the row would sit off centre.
        const double rowWidth = measure.symbol(symbolName, symbolFont).width + 6 + measure.text(text, textFont).width;
        // A row wider than the button starts at 0 and loses its excess at the right-hand end.
        addRow(result, measure, std::max(0.0, (w - rowWidth) / 2), 0, frame.height(), 6, text, style.foreground, 1, w);
        return result;
    }
    case SearchStyle::box: break;
    }

    // While the search is active the placeholder stays in the drawing, fully see-through, and the
    // symbol keeps its place and colour.
    const double placeholderOpacity = searchIsActive ? 0 : 1;
    if (style.theme == TaskbarTheme::windows10) {
        // A flat white field across the bar's whole height.
        const Rect frame(0, 0, w, barHeight);
        Drawing result{frame.size, 1, {ShapeItem{frame, ShapeKind::rectangle, 0, Fill{Color::white(hovered ? 1 : 0.92)}, {}, 0}}, {}};
        addRow(result, measure, 10, 0, barHeight, 8, tr("Search apps and files"), Color::black(0.6), placeholderOpacity, w - 10 - 8);
        return result;
    }

    // A capsule field with 4 points on either side.
    const double capsuleHeight = std::min(barHeight - 12, 32.0), margin = 4, height = barHeight - 4;
    // With a bar height of 48 the capsule is 32 high in a drawing 44 high, so it starts at 6. Its
    // height stops growing at 32.
    const Rect capsule(margin, (height - capsuleHeight) / 2, w, capsuleHeight);
    const Color fill = style.dark ? Color::white(hovered ? 0.13 : 0.08) : Color::white(hovered ? 0.95 : 0.72);
    const Color outline = style.dark ? Color::white(0.10) : Color::black(0.08);
    // The drawing is 8 points wider than `width()`, which covers the capsule alone: 200 becomes
    // 208. Layout code has to allow for these margins.
    Drawing result{{w + 2 * margin, height}, 1, {ShapeItem{capsule, ShapeKind::capsule, 0, Fill{fill}, Stroke{outline, 0.5}, 0}}, {}};
    addRow(result, measure, capsule.minX() + 12, capsule.minY(), capsuleHeight, 8, tr("Search"), style.secondaryForeground,
           placeholderOpacity, capsule.maxX() - 12 - 8);
    return result;
}

}  // namespace tamsel
