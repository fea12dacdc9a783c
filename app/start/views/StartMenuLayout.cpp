#include "app/start/views/StartMenuLayout.h"

#include "core/Localization.h"

namespace tamsel::StartMenuLayout {

namespace {

FontSpec startSymbolFont(TaskbarTheme theme) {
    return {searchSymbolSize, theme == TaskbarTheme::windows11 ? FontSpec::Weight::semibold : FontSpec::Weight::regular};
}

ShapeItem startBoxShape(const Rect& frame, const ThemeStyle& style) {
    ShapeItem box;
    box.frame = frame;
    box.fill = Fill(Color::white());
    switch (style.theme) {
        case TaskbarTheme::windows11:
            box.shape = ShapeKind::capsule;
            box.fill = Fill(Color::white(style.dark ? 0.08 : 1));
            box.stroke = Stroke{style.dark ? Color::white(0.12) : Color::black(0.10), 1};
            break;
        case TaskbarTheme::windows10: break;
        case TaskbarTheme::windows7:
            box.shape = ShapeKind::roundedRectangle;
            box.cornerRadius = 3;
            box.stroke = Stroke{Color::black(0.25), 1};
            break;
        case TaskbarTheme::windowsXP: box.stroke = Stroke{Color::rgb(0.48, 0.60, 0.85), 1}; break;
    }
    return box;
}

ShapeItem startFilledRect(const Rect& frame, Fill fill) {
    ShapeItem shape;
    shape.frame = frame;
    shape.fill = std::move(fill);
    return shape;
}

}  // namespace

bool usesColumns(TaskbarTheme theme) { return theme == TaskbarTheme::windows10; }

Size rootSize(TaskbarTheme theme) { return usesColumns(theme) ? windows10Size : standardSize; }

double cornerRadius(const ThemeStyle& style) { return usesColumns(style.theme) ? 0 : style.popupCornerRadius; }

RootFrames rootFrames(TaskbarTheme theme, const Measure& measure) {
    RootFrames f;
    const Size size = rootSize(theme);
    const double insetY = theme == TaskbarTheme::windows11 ? 8 : 6;
    const double rowHeight = fieldHeight + 2 * insetY;
    double columnX = 0, columnWidth = size.width, top = 0, padding = searchRowPadding;
    if (usesColumns(theme)) {
        f.rail = Rect{0, 0, railWidth, size.height};
        columnX = railWidth;
        columnWidth = listColumnWidth;
        padding = windows10SearchRowPadding;
        f.divider = Rect{columnX + columnWidth, 0, dividerWidth, size.height};
        f.tiles = Rect{f.divider->maxX(), 0, size.width - f.divider->maxX(), size.height};
    } else if (theme == TaskbarTheme::windowsXP) {
        f.headerBand = Rect{0, 0, size.width, xpHeaderContentHeight + 2 * xpHeaderPaddingY};
        f.headerContent = Rect{xpHeaderPaddingX, xpHeaderPaddingY, size.width - 2 * xpHeaderPaddingX, xpHeaderContentHeight};
        top = f.headerBand->maxY();
    }
    f.searchBox = {columnX + padding, top + padding, columnWidth - 2 * padding, rowHeight};
    const double symbolWidth = measure.symbol("magnifyingglass", startSymbolFont(theme)).width;
    f.searchSymbol = {f.searchBox.minX() + searchInsetX, f.searchBox.minY() + insetY, symbolWidth, fieldHeight};
    const double fieldX = f.searchSymbol.maxX() + fieldSpacing;
    f.field = {fieldX, f.searchSymbol.minY(), f.searchBox.maxX() - searchInsetX - fieldX, fieldHeight};
    const double bodyTop = f.searchBox.maxY() + padding;
    f.body = {columnX, bodyTop, columnWidth, size.height - bodyTop};
    return f;
}

std::string placeholder(TaskbarTheme theme) {
    return tr(theme == TaskbarTheme::windowsXP ? "Search" : "Search apps and files");
}

std::optional<Color> fieldTextColor(const ThemeStyle& style) {
    if (style.theme == TaskbarTheme::windows11 && style.dark) return std::nullopt;
    return Color::black();
}

LinearGradient xpHeaderGradient() {
    return {{{Color::rgb(0.33, 0.55, 0.95), 0}, {Color::rgb(0.16, 0.38, 0.87), 0.15}, {Color::rgb(0.12, 0.31, 0.79), 1}},
            UnitPoint::top(),
            UnitPoint::bottom()};
}

Drawing chromeDrawing(const RootFrames& frames, const ThemeStyle& style, const Measure& measure) {
    Drawing d;
    d.size = rootSize(style.theme);
    if (frames.headerBand) d.items.push_back(startFilledRect(*frames.headerBand, Fill(xpHeaderGradient())));
    if (frames.rail) d.items.push_back(startFilledRect(*frames.rail, Fill(Color::black(0.12))));
    if (frames.divider) d.items.push_back(startFilledRect(*frames.divider, Fill(style.foreground.withOpacity(0.10))));
    d.items.push_back(startBoxShape(frames.searchBox, style));
    const FontSpec font = startSymbolFont(style.theme);
    const Color symbolColor = style.theme == TaskbarTheme::windows11 ? style.accent : Color::black(0.55);
    d.items.push_back(SymbolItem{centered(measure.symbol("magnifyingglass", font), frames.searchSymbol),
                                 "magnifyingglass", font, Fill(symbolColor)});
    return d;
}

}  // namespace tamsel::StartMenuLayout
