/*
 * Turns a theme and a colour scheme into the colours, radii and shape choices that the bar and its
 * popups draw with. The constructor fills the plain fields once; the two background methods then
 * build their layer lists on demand from `theme` and `dark`. Layers run back to front, so a tint
 * has to follow the material it covers. `popupForeground` must contrast with `popupBackground`,
 * not with the bar, which may be dark while its popups are light.
 */
#include "app/taskbar/ThemeStyle.h"

namespace tamsel {

namespace {

using Material = VisualEffect::Material;
using Blending = VisualEffect::Blending;

// The trailing `true` is the `active` flag: the blur stays on while the window is not key.
VisualEffect material(Material m) { return VisualEffect{m, Blending::behindWindow, true}; }

bool isDarkWindows11(const ThemeStyle& style) { return style.theme == TaskbarTheme::windows11 && style.dark; }

}  // namespace

// Each branch assigns every field after `theme`, so a new field needs a value in all of them,
// including both windows11 appearances, or it silently keeps its default from the header.
ThemeStyle::ThemeStyle(TaskbarTheme theme_, platform::ColorScheme colorScheme) : theme(theme_) {
    switch (theme) {
    case TaskbarTheme::windows11:
        if (colorScheme == platform::ColorScheme::dark) {
            dark = true;
            foreground = Color::white();
            secondaryForeground = Color::white(0.70);
            hoverFill = Color::white(0.08);
            activeFill = Color::white(0.11);
            pressedFill = Color::white(0.05);
            accent = Color::rgb255(96, 205, 255);
            popupForeground = Color::white();
            topBorder = Color::white(0.08);
            runningMark = Color::rgb255(157, 157, 157);
        } else {
            dark = false;
            foreground = Color::black();
            secondaryForeground = Color::black(0.60);
            hoverFill = Color::black(0.05);
            // A light active button is whiter than the bar, not darker.
            activeFill = Color::white(0.70);
            pressedFill = Color::black(0.08);
            accent = Color::rgb255(0, 95, 184);
            popupForeground = Color::black();
            topBorder = Color::black(0.08);
            runningMark = Color::rgb255(138, 138, 138);
        }
        // From here on the values hold for both appearances; only the colours and `dark` depend on
        // the scheme.
        buttonCornerRadius = 5;
        indicator = Indicator::pill;
        startButton = StartButton::emblem;
        popupCornerRadius = 8;
        break;
    case TaskbarTheme::windows10:
        dark = true;
        foreground = Color::white();
        secondaryForeground = Color::white(0.70);
        hoverFill = Color::white(0.12);
        activeFill = Color::white(0.16);
        pressedFill = Color::white(0.08);
        buttonCornerRadius = 0;
        indicator = Indicator::underline;
        accent = Color::rgb255(118, 185, 237);
        startButton = StartButton::emblemTile;
        popupCornerRadius = 0;
        popupForeground = Color::white();
        topBorder = Color::black(0.40);
        // Derived from `accent`, so it must stay after that assignment; placed earlier, it would
        // start from the default colour.
        runningMark = accent.withOpacity(0.70);
        break;
    case TaskbarTheme::windows7:
        dark = true;
        foreground = Color::white();
        secondaryForeground = Color::white(0.75);
        hoverFill = Color::white(0.18);
        activeFill = Color::white(0.26);
        pressedFill = Color::white(0.10);
        buttonCornerRadius = 3;
        indicator = Indicator::glow;
        accent = Color::rgb(0.55, 0.80, 1.00);
        startButton = StartButton::orb;
        popupCornerRadius = 6;
        popupForeground = Color::white();
        topBorder = Color::white(0.35);
        // The glow background shows the running state.
        runningMark = Color::clear();
        break;
    case TaskbarTheme::windowsXP:
        // A dark bar whose popups are light.
        dark = true;
        foreground = Color::white();
        secondaryForeground = Color::white(0.85);
        hoverFill = Color::white(0.15);
        // Hover lightens the bar, while active and pressed darken it, pressed more strongly (0.30
        // black against 0.22), so the button seems to sink in.
        activeFill = Color::black(0.22);
        pressedFill = Color::black(0.30);
        buttonCornerRadius = 3;
        indicator = Indicator::raisedButton;
        accent = Color::rgb(0.24, 0.60, 0.20);
        startButton = StartButton::xpStart;
        popupCornerRadius = 4;
        // Black because `popupBackground` gives this theme a near-white surface, on which the
        // bar's white foreground could not be read.
        popupForeground = Color::black();
        topBorder = Color::rgb(0.36, 0.55, 0.95);
        // The raised button shows the running state.
        runningMark = Color::clear();
        break;
    }
}

std::vector<BackgroundLayer> ThemeStyle::barBackground(bool reduceTransparency) const {
    // Returns a single colour without a material, so nothing behind the bar shows through. For
    // windowsXP it is the middle stop of the normal gradient, which keeps the bar's overall shade.
    if (reduceTransparency) {
        switch (theme) {
        case TaskbarTheme::windows11: return {dark ? Color::grey(0.13) : Color::grey(0.93)};
        case TaskbarTheme::windows10: return {Color::grey(0.09)};
        case TaskbarTheme::windows7: return {Color::rgb(0.16, 0.25, 0.35)};
        case TaskbarTheme::windowsXP: return {Color::rgb(0.14, 0.34, 0.84)};
        }
    }
    switch (theme) {
    case TaskbarTheme::windows11:
        if (isDarkWindows11(*this)) return {material(Material::hudWindow), Color::black(0.25)};
        return {material(Material::popover), Color::white(0.45)};
    case TaskbarTheme::windows10: return {material(Material::hudWindow), Color::grey(0.09, 0.88)};
    case TaskbarTheme::windows7:
        // The blur lies at the back, then a translucent blue gradient that grows denser downwards
        // (0.75 to 0.85), then the gloss. The gloss fades from 0.25 white at the top edge to 0.02
        // at half height: over the first 20 pt of a 40 pt bar.
        return {material(Material::hudWindow),
                LinearGradient::vertical(Color::rgb(0.32, 0.45, 0.58, 0.75), Color::rgb(0.12, 0.20, 0.30, 0.85)),
                // The gloss over the upper half.
                LinearGradient{{{Color::white(0.25), 0}, {Color::white(0.02), 1}}, UnitPoint::top(), UnitPoint::center()}};
    case TaskbarTheme::windowsXP:
        // No material is needed, since the stops are opaque and would hide a blur. Stops are
        // fractions of the height: in a 30 pt bar the bright top edge fades within 3 pt (0.1), the
        // middle blue is reached at 15 pt and the darkest at 30 pt.
        return {LinearGradient{{{Color::rgb(0.24, 0.45, 0.93), 0},
                                {Color::rgb(0.16, 0.38, 0.87), 0.1},
                                {Color::rgb(0.14, 0.34, 0.84), 0.5},
                                {Color::rgb(0.11, 0.30, 0.78), 1.0}},
                               UnitPoint::top(),
                               UnitPoint::bottom()}};
    }
    // Reached only when `theme` holds none of the values above; the bar then gets no background
    // layers.
    return {};
}

std::vector<BackgroundLayer> ThemeStyle::popupBackground(bool reduceTransparency) const {
    // The light popups of windowsXP are opaque either way.
    if (theme == TaskbarTheme::windowsXP) return {Color::rgb(0.98, 0.98, 0.96)};
    if (reduceTransparency) {
        // windowsXP has already returned, so light windows11 is the one light popup left. The
        // others share a dark grey that suits their white `popupForeground`.
        if (theme == TaskbarTheme::windows11 && !dark) return {Color::grey(0.96)};
        return {Color::grey(0.15)};
    }
    switch (theme) {
    case TaskbarTheme::windows11:
        if (isDarkWindows11(*this)) return {material(Material::hudWindow), Color::black(0.20)};
        return {material(Material::popover), Color::white(0.55)};
    case TaskbarTheme::windows10: return {material(Material::hudWindow), Color::grey(0.13, 0.93)};
    case TaskbarTheme::windows7: return {material(Material::hudWindow), Color::rgb(0.16, 0.25, 0.35, 0.80)};
    // Listed to keep the switch complete; this theme returned at the top, so it does not get the
    // empty result below.
    case TaskbarTheme::windowsXP: break;
    }
    return {};
}

}  // namespace tamsel
