/*
 * Draws the Start button in one of four looks, picked by the theme style's `startButton`. Each
 * look has its own helper that reads the view's state and returns a finished drawing, with the
 * background shape first and the symbol over it. Three of them take their size from the metrics;
 * the xpStart tab measures its symbol and word, so its width follows the translated text.
 */
#include "app/taskbar/StartButtonView.h"

#include "core/Localization.h"

namespace tamsel {

namespace {

using Look = ThemeStyle::StartButton;
using Weight = FontSpec::Weight;

// Pressed wins over hovered; the orb and the tab have their own rules.
Color pressFill(const StartButtonView& view) {
    if (view.pressed) return view.style.pressedFill;
    if (view.hovered) return view.style.hoverFill;
    return Color::clear();
}

// Symbol and background share one frame, 4 points shorter than the bar. The symbol's size follows
// the icon size, so an icon size of 24 gives 18.72, and its colour deepens from 85 percent accent
// to the full accent.
Drawing emblem(const StartButtonView& view) {
    const Rect frame(0, 0, view.metrics.buttonWidth, view.metrics.barHeight - 4);
    const Color accent = view.style.accent;
    return {frame.size,
            1,
            {ShapeItem{frame, ShapeKind::roundedRectangle, view.style.buttonCornerRadius, Fill{pressFill(view)}, {}, 0},
             SymbolItem{frame, StartButtonView::symbolName, FontSpec{view.metrics.iconSize * 0.78, Weight::semibold},
                        LinearGradient::vertical(accent.withOpacity(0.85), accent)}},
            {}};
}

// The symbol's colour depends on hover alone: a button that is pressed and hovered shows the
// pressed fill with an accent symbol, and one pressed without hover keeps a white symbol.
Drawing emblemTile(const StartButtonView& view) {
    // A square tile that reaches both edges of the bar.
    const Rect frame(0, 0, view.metrics.buttonWidth + 8, view.metrics.barHeight);
    return {frame.size,
            1,
            {ShapeItem{frame, ShapeKind::rectangle, 0, Fill{pressFill(view)}, {}, 0},
             SymbolItem{frame, StartButtonView::symbolName, FontSpec{view.metrics.iconSize * 0.72},
                        view.hovered ? view.style.accent : Color::white()}},
            {}};
}

Drawing orb(const StartButtonView& view) {
    // The circle's side comes from the bar height, not the button width: a bar of 40 gives a
    // circle of 34 in a drawing 42 wide, with 4 points free at the left and right and none above
    // or below.
    const double side = view.metrics.barHeight - 6, margin = 4;
    const Rect circle(margin, 0, side, side);
    // The gradient's reach is tied to the bar height too, so the shading scales with the circle.
    const RadialGradient glass{{{Color::rgb(0.45, 0.75, 1.00), 0}, {Color::rgb(0.07, 0.30, 0.60), 1}},
                               UnitPoint::top(), 1, view.metrics.barHeight * 0.7};
    // The press does not change the orb.
    return {{side + 2 * margin, side},
            1,
            {ShapeItem{circle, ShapeKind::circle, 0, Fill{glass}, Stroke{Color::white(0.5), 1}, view.hovered ? 0.1 : 0},
             SymbolItem{circle, StartButtonView::symbolName, FontSpec{view.metrics.barHeight * 0.32}, Color::white()}},
            {}};
}

Drawing xpStart(const StartButtonView& view, const Measure& measure) {
    const FontSpec symbolFont{13};
    const FontSpec wordFont{15, Weight::bold, true, false};
    const std::string word = tr("Start");
    const Size symbol = measure.symbol(StartButtonView::symbolName, symbolFont);
    const Size text = measure.text(word, wordFont);
    const double leading = 10, trailing = 18, spacing = 5, height = view.metrics.barHeight;
    // With a 13-point symbol and a 40-point word the tab is 10 + 13 + 5 + 40 + 18 = 86 wide. The
    // space after the word is larger than the one before the symbol, so the row sits left of
    // centre.
    const Rect tab(0, 0, leading + symbol.width + spacing + text.width + trailing, height);
    // Hover brightens even while pressed; a press alone darkens.
    const double brightness = view.hovered ? 0.06 : view.pressed ? -0.06 : 0;
    const Rect symbolFrame(leading, (height - symbol.height) / 2, symbol.width, symbol.height);
    // Starts at 28 in that example; the word and symbol are centred separately by height.
    const Rect textFrame(symbolFrame.maxX() + spacing, (height - text.height) / 2, text.width, text.height);
    // Items are painted in list order, so the tab must come first or it would cover the symbol and
    // the word.
    return {tab.size,
            1,
            {ShapeItem{tab, ShapeKind::xpStartTab, 0,
                       Fill{LinearGradient::vertical(Color::rgb(0.36, 0.70, 0.30), Color::rgb(0.22, 0.55, 0.18))}, {},
                       brightness},
             SymbolItem{symbolFrame, StartButtonView::symbolName, symbolFont, Color::white()},
             TextItem{textFrame, word, wordFont, Color::white(), TextAlignment::leading, false, 1,
                      Shadow{Color::black(0.4), 0, 1, 1}}},
            {}};
}

}  // namespace

Drawing StartButtonView::drawing(const Measure& measure) const {
    // There is no default case, so a compiler with switch warnings on can point out a look added
    // later without a drawing.
    switch (style.startButton) {
    case Look::emblem: return emblem(*this);
    case Look::emblemTile: return emblemTile(*this);
    case Look::orb: return orb(*this);
    case Look::xpStart: return xpStart(*this, measure);
    }
    // Reached just when the value matches none of the four looks; the empty drawing gives that
    // path a return value.
    return {};
}

}  // namespace tamsel
