/*
 * Draws a theme's preview card and wraps it as a clickable picture control. The drawing is built
 * by pushing items from back to front: wallpaper, the layers of the theme's bar, a row of marks,
 * the outline and the title. Bar layers and mark colours come from ThemeStyle, the outline and
 * title colours from SettingsLook, and both are asked for the card's own colour scheme. control()
 * puts that drawing, the selected state and the action into one SettingsControl. Coordinates run
 * from the top left of a 150 by 114 area.
 */
#include "app/settings/ThemeCard.h"

#include <variant>

#include "app/settings/SettingsLook.h"
#include "app/taskbar/ThemeStyle.h"

namespace tamsel {

namespace {

constexpr const char* themeStartSymbol = "rectangle.bottomthird.inset.filled";
constexpr double themeStartSymbolSize = 9;
// The room the start symbol takes at 9 pt.
constexpr double themeStartSymbolWidth = 11;
constexpr double themeMarkSize = 10;
constexpr double themeMarkRadius = 2;
constexpr double themeRowSpacing = 4;
constexpr double themeRowInset = 4;

// A layer of the bar, clipped to the preview's rounded bottom corners: drawn as a rounded
// rectangle reaching a corner's height above the bar, whose top is then erased.
LayerItem themeBarLayer(const Fill& fill) {
    // The bar's top edge is at 90 - 18 = 72. The body starts a corner's height higher, at 66, and
    // is 24 tall, so its rounded top lies wholly between 66 and 72 while its rounded bottom meets
    // the preview's bottom at 90.
    const double top = ThemeCard::previewHeight - ThemeCard::barHeight;
    ShapeItem body;
    body.frame = {0, top - ThemeCard::cornerRadius, ThemeCard::previewWidth,
                  ThemeCard::barHeight + ThemeCard::cornerRadius};
    body.shape = ShapeKind::roundedRectangle;
    body.cornerRadius = ThemeCard::cornerRadius;
    body.fill = fill;
    ShapeItem above;
    above.frame = {0, top - ThemeCard::cornerRadius, ThemeCard::previewWidth, ThemeCard::cornerRadius};
    // Only the opacity of this colour counts: destinationOut removes what is already drawn in
    // proportion to alpha, and opaque black removes it all. The body has to come first in the
    // layer, or there would be nothing to erase.
    above.fill = Color::black();
    return LayerItem{{LayerPart{body}, LayerPart{above, LayerBlend::destinationOut}}};
}

}  // namespace

Drawing ThemeCard::drawing(const platform::Appearance& appearance) const {
    Drawing drawing;
    drawing.size = {previewWidth, previewHeight + titleSpacing + titleHeight};
    const Rect preview{0, 0, previewWidth, previewHeight};

    ShapeItem wallpaper;
    wallpaper.frame = preview;
    wallpaper.shape = ShapeKind::roundedRectangle;
    wallpaper.cornerRadius = cornerRadius;
    wallpaper.fill = LinearGradient{{{Color::rgb(0.3, 0.5, 0.8), 0}, {Color::rgb(0.55, 0.4, 0.75), 1}},
                                    UnitPoint{0, 0},
                                    UnitPoint{1, 1}};
    drawing.items.push_back(wallpaper);

    // The style's layers are pushed in the order it gives them, so a material's tint stays under a
    // colour or gradient that follows it.
    const ThemeStyle style(theme, colorScheme);
    for (const auto& layer : style.barBackground(appearance.reduceTransparency())) {
        // Nothing of the screen lies behind a preview: its material is its tint over the
        // preview's own wallpaper, which a blur would leave much as it is.
        if (const auto* effect = std::get_if<VisualEffect>(&layer))
            drawing.items.push_back(themeBarLayer(platform::materialTint(effect->material)));
        else if (const auto* color = std::get_if<Color>(&layer)) drawing.items.push_back(themeBarLayer(*color));
        else if (const auto* gradient = std::get_if<LinearGradient>(&layer))
            drawing.items.push_back(themeBarLayer(*gradient));
    }

    // The row on the bar: the start mark and three application marks.
    const double padding = theme == TaskbarTheme::windowsXP ? 6 : 2;
    // Padding lies on both sides of the symbol: 11 + 2 * 6 = 23 for windowsXP, 11 + 2 * 2 = 15 for
    // the other themes.
    const double startWidth = themeStartSymbolWidth + 2 * padding;
    const double rowWidth = startWidth + 3 * (themeRowSpacing + themeMarkSize);
    const double midY = previewHeight - barHeight / 2;
    // The row starts at the left inset unless it is centred below. For windows11 it is 15 + 3 * (4
    // + 10) = 57 wide, so x becomes 4 + (142 - 57) / 2 = 46.5 and the row's middle falls at 75,
    // half the preview's width.
    double x = themeRowInset;
    // windows11 centres its buttons, and so its marks.
    if (theme == TaskbarTheme::windows11) x += (previewWidth - 2 * themeRowInset - rowWidth) / 2;
    if (theme == TaskbarTheme::windowsXP) {
        ShapeItem tab;
        tab.frame = {x, midY - themeStartSymbolSize / 2, startWidth, themeStartSymbolSize};
        tab.fill = Color::rgb(0, 0.5, 0, 0.8);
        drawing.items.push_back(tab);
    }
    SymbolItem start;
    start.frame = {x + padding, midY - themeStartSymbolSize / 2, themeStartSymbolWidth, themeStartSymbolSize};
    start.name = themeStartSymbol;
    start.font = FontSpec{themeStartSymbolSize};
    start.fill = theme == TaskbarTheme::windows11 ? style.accent : Color::white();
    drawing.items.push_back(start);
    // From here x is the right edge of what has been placed. For windows11 the marks start at
    // 65.5, 79.5 and 93.5, and the last ends at 103.5.
    x += startWidth;
    for (int i = 0; i < 3; ++i) {
        x += themeRowSpacing;
        ShapeItem mark;
        mark.frame = {x, midY - themeMarkSize / 2, themeMarkSize, themeMarkSize};
        mark.shape = ShapeKind::roundedRectangle;
        mark.cornerRadius = themeMarkRadius;
        mark.fill = style.foreground.withOpacity(0.5);
        drawing.items.push_back(mark);
        x += themeMarkSize;
    }

    ShapeItem outline;
    outline.frame = preview;
    outline.shape = ShapeKind::roundedRectangle;
    outline.cornerRadius = cornerRadius;
    outline.stroke = selected
                         ? Stroke{SettingsLook::color(SettingsColor::accent, colorScheme, appearance), 3}
                         : Stroke{SettingsLook::color(SettingsColor::secondaryLabel, colorScheme, appearance)
                                      .withOpacity(0.3),
                                  1};
    drawing.items.push_back(outline);

    TextItem title;
    title.frame = {0, previewHeight + titleSpacing, previewWidth, titleHeight};
    // Qualified because the local TextItem hides the function of the same name.
    title.text = tamsel::title(theme);
    title.font = FontSpec{12, selected ? FontSpec::Weight::semibold : FontSpec::Weight::regular};
    title.color = SettingsLook::color(SettingsColor::label, colorScheme, appearance);
    title.alignment = TextAlignment::center;
    drawing.items.push_back(title);
    drawing.accessibilityLabel = title.text;
    return drawing;
}

SettingsControl ThemeCard::control(const platform::Appearance& appearance) const {
    SettingsControl control;
    control.kind = SettingsControl::Kind::picture;
    control.label = tamsel::title(theme);
    control.on = selected;
    control.drawing = drawing(appearance);
    control.onPress = action;
    return control;
}

}  // namespace tamsel
