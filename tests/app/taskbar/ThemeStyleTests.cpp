/*
 * Pins the look that ThemeStyle derives from a taskbar theme and a colour scheme: colours, corner
 * radii, indicator, start button and the layers behind the bar and popups. A hand-written table of
 * complete styles serves two tests, one comparing it field by field with the constructor's result
 * and one measuring popup text contrast. The background tests pass true for reduced transparency
 * and false for normal drawing, and read each layer list from rear to front. Small colour helpers
 * near the end flatten those layers into one opaque colour so that its contrast can be computed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/taskbar/ThemeStyle.h"

using namespace tamsel;

namespace {

using Scheme = platform::ColorScheme;
using Indicator = ThemeStyle::Indicator;
using StartButton = ThemeStyle::StartButton;

// Builds a style by overwriting a default-constructed one, so a field not assigned here keeps its
// default in the comparison. Several neighbouring parameters share the type Color, so swapping two
// of them still compiles; keep the calls in the order foreground, secondary, hover, active,
// pressed.
ThemeStyle expected(TaskbarTheme theme, bool dark, Color fg, Color secondary, Color hover, Color active, Color pressed,
                    double radius, Indicator indicator, Color accent, StartButton start, double popupRadius,
                    Color popupFg, Color border, Color running) {
    ThemeStyle s;
    s.theme = theme;
    s.dark = dark;
    s.foreground = fg;
    s.secondaryForeground = secondary;
    s.hoverFill = hover;
    s.activeFill = active;
    s.pressedFill = pressed;
    s.buttonCornerRadius = radius;
    s.indicator = indicator;
    s.accent = accent;
    s.startButton = start;
    s.popupCornerRadius = popupRadius;
    s.popupForeground = popupFg;
    s.topBorder = border;
    s.runningMark = running;
    return s;
}

Color white(double o = 1) { return Color::white(o); }
Color black(double o = 1) { return Color::black(o); }

struct StyleCase {
    TaskbarTheme theme;
    Scheme scheme;
    ThemeStyle style;
};

// Windows 11 has a row for each scheme. The other themes are listed as dark only, because
// OnlyWindows11FollowsTheColorScheme requires their light style to equal the dark one. The Windows
// 10 running mark repeats the accent's components at 0.70 opacity, so the two need changing
// together.
std::vector<StyleCase> styleTable() {
    const Color w10Accent = Color::rgb255(118, 185, 237);
    return {
        {TaskbarTheme::windows11, Scheme::dark,
         expected(TaskbarTheme::windows11, true, white(), white(0.70), white(0.08), white(0.11), white(0.05), 5,
                  Indicator::pill, Color::rgb255(96, 205, 255), StartButton::emblem, 8, white(), white(0.08),
                  Color::rgb255(157, 157, 157))},
        {TaskbarTheme::windows11, Scheme::light,
         expected(TaskbarTheme::windows11, false, black(), black(0.60), black(0.05), white(0.70), black(0.08), 5,
                  Indicator::pill, Color::rgb255(0, 95, 184), StartButton::emblem, 8, black(), black(0.08),
                  Color::rgb255(138, 138, 138))},
        {TaskbarTheme::windows10, Scheme::dark,
         expected(TaskbarTheme::windows10, true, white(), white(0.70), white(0.12), white(0.16), white(0.08), 0,
                  Indicator::underline, w10Accent, StartButton::emblemTile, 0, white(), black(0.40),
                  Color{118 / 255.0, 185 / 255.0, 237 / 255.0, 0.70})},
        {TaskbarTheme::windows7, Scheme::dark,
         expected(TaskbarTheme::windows7, true, white(), white(0.75), white(0.18), white(0.26), white(0.10), 3,
                  Indicator::glow, Color::rgb(0.55, 0.80, 1.00), StartButton::orb, 6, white(), white(0.35),
                  Color::clear())},
        {TaskbarTheme::windowsXP, Scheme::dark,
         expected(TaskbarTheme::windowsXP, true, white(), white(0.85), white(0.15), black(0.22), black(0.30), 3,
                  Indicator::raisedButton, Color::rgb(0.24, 0.60, 0.20), StartButton::xpStart, 4, black(),
                  Color::rgb(0.36, 0.55, 0.95), Color::clear())},
    };
}

// True if at least one layer is a system material, wherever it sits in the list; an empty list
// gives false.
bool hasMaterial(const std::vector<BackgroundLayer>& layers) {
    return std::any_of(layers.begin(), layers.end(), [](const auto& l) { return std::holds_alternative<VisualEffect>(l); });
}
bool hasGradient(const std::vector<BackgroundLayer>& layers) {
    return std::any_of(layers.begin(), layers.end(), [](const auto& l) { return std::holds_alternative<LinearGradient>(l); });
}

}  // namespace

TEST(ThemeStyle, MatchesTheTableForEveryThemeAndScheme) {
    for (const auto& c : styleTable()) {
        SCOPED_TRACE(std::string(toString(c.theme)) + (c.scheme == Scheme::dark ? " dark" : " light"));
        EXPECT_EQ(ThemeStyle(c.theme, c.scheme), c.style);
    }
}

TEST(ThemeStyle, OnlyWindows11FollowsTheColorScheme) {
    for (const auto theme : allCases<TaskbarTheme>()) {
        const ThemeStyle light(theme, Scheme::light), dark(theme, Scheme::dark);
        if (theme == TaskbarTheme::windows11) {
            EXPECT_NE(light, dark);
            EXPECT_EQ(light.buttonCornerRadius, dark.buttonCornerRadius);
            EXPECT_NE(light.barBackground(false), dark.barBackground(false));
            EXPECT_NE(light.popupBackground(true), dark.popupBackground(true));
        } else {
            // Equality covers the `dark` field too, so these themes report the same value for it
            // under a light scheme; the table expects true.
            EXPECT_EQ(light, dark) << toString(theme);
            EXPECT_EQ(light.barBackground(false), dark.barBackground(false));
        }
    }
}

// Holds the Indicator and StartButton enums to the same order as TaskbarTheme by comparing their
// integer values. A theme inserted in the middle of its enum needs matching entries at the same
// position in both others, or the casts stop agreeing.
TEST(ThemeStyle, IndicatorAndStartButtonSitAtTheThemesPosition) {
    for (const auto theme : allCases<TaskbarTheme>()) {
        const ThemeStyle style(theme, Scheme::light);
        EXPECT_EQ(static_cast<int>(style.indicator), static_cast<int>(theme));
        EXPECT_EQ(static_cast<int>(style.startButton), static_cast<int>(theme));
    }
}

TEST(ThemeStyle, ReduceTransparencyGivesOneOpaqueColourAndNoMaterialOrGradient) {
    struct Case {
        TaskbarTheme theme;
        Scheme scheme;
        Color bar;
        Color popup;
    };
    // Apart from Windows 11, one scheme per theme is enough, since the scheme makes no difference
    // to the others. Windows 10 is given the light scheme here and is still expected to have a
    // nearly black bar, 0.09 grey.
    const Case cases[] = {
        {TaskbarTheme::windows11, Scheme::dark, Color::grey(0.13), Color::grey(0.15)},
        {TaskbarTheme::windows11, Scheme::light, Color::grey(0.93), Color::grey(0.96)},
        {TaskbarTheme::windows10, Scheme::light, Color::grey(0.09), Color::grey(0.15)},
        {TaskbarTheme::windows7, Scheme::dark, Color::rgb(0.16, 0.25, 0.35), Color::grey(0.15)},
        {TaskbarTheme::windowsXP, Scheme::light, Color::rgb(0.14, 0.34, 0.84), Color::rgb(0.98, 0.98, 0.96)},
    };
    for (const auto& c : cases) {
        const ThemeStyle style(c.theme, c.scheme);
        SCOPED_TRACE(toString(c.theme));
        // Comparing with a one-element list checks the number of layers as well as the colour,
        // which rules out a material or gradient left underneath.
        EXPECT_EQ(style.barBackground(true), std::vector<BackgroundLayer>{c.bar});
        EXPECT_EQ(style.popupBackground(true), std::vector<BackgroundLayer>{c.popup});
    }
}

TEST(ThemeStyle, WithTransparencyOnlyWindowsXPHasNoMaterial) {
    for (const auto theme : allCases<TaskbarTheme>()) {
        for (const auto scheme : {Scheme::light, Scheme::dark}) {
            const ThemeStyle style(theme, scheme);
            const bool xp = theme == TaskbarTheme::windowsXP;
            EXPECT_EQ(hasMaterial(style.barBackground(false)), !xp) << toString(theme);
            EXPECT_EQ(hasMaterial(style.popupBackground(false)), !xp) << toString(theme);
            // The material is always the first, rearmost layer.
            if (!xp) {
                EXPECT_TRUE(std::holds_alternative<VisualEffect>(style.barBackground(false).front()));
            }
        }
    }
}

TEST(ThemeStyle, BackgroundLayersWithTransparency) {
    const VisualEffect hud{VisualEffect::Material::hudWindow, VisualEffect::Blending::behindWindow, true};
    const VisualEffect popover{VisualEffect::Material::popover, VisualEffect::Blending::behindWindow, true};
    const ThemeStyle dark11(TaskbarTheme::windows11, Scheme::dark), light11(TaskbarTheme::windows11, Scheme::light);
    // The tint must follow the material in the list: later layers are drawn on top, and the
    // translucent colour is what darkens or lightens the blur.
    EXPECT_EQ(dark11.barBackground(false), (std::vector<BackgroundLayer>{hud, Color::black(0.25)}));
    EXPECT_EQ(light11.barBackground(false), (std::vector<BackgroundLayer>{popover, Color::white(0.45)}));
    EXPECT_EQ(dark11.popupBackground(false), (std::vector<BackgroundLayer>{hud, Color::black(0.20)}));
    EXPECT_EQ(light11.popupBackground(false), (std::vector<BackgroundLayer>{popover, Color::white(0.55)}));

    const ThemeStyle w10(TaskbarTheme::windows10, Scheme::dark);
    EXPECT_EQ(w10.barBackground(false), (std::vector<BackgroundLayer>{hud, Color::grey(0.09, 0.88)}));
    EXPECT_EQ(w10.popupBackground(false), (std::vector<BackgroundLayer>{hud, Color::grey(0.13, 0.93)}));

    const ThemeStyle w7(TaskbarTheme::windows7, Scheme::dark);
    const auto bar7 = w7.barBackground(false);
    // An assertion that stops the test, because the indexing below would read past the end of a
    // shorter list. Layer 0 is not compared here; the preceding test already requires it to be a
    // material.
    ASSERT_EQ(bar7.size(), 3u);
    EXPECT_EQ(std::get<LinearGradient>(bar7[1]),
              LinearGradient::vertical(Color::rgb(0.32, 0.45, 0.58, 0.75), Color::rgb(0.12, 0.20, 0.30, 0.85)));
    // The gloss runs from the top to the centre only.
    const auto gloss = std::get<LinearGradient>(bar7[2]);
    EXPECT_EQ(gloss.end, UnitPoint::center());
    EXPECT_EQ(gloss.stops.front().color, Color::white(0.25));
    EXPECT_EQ(gloss.stops.back().color, Color::white(0.02));
    EXPECT_EQ(w7.popupBackground(false), (std::vector<BackgroundLayer>{hud, Color::rgb(0.16, 0.25, 0.35, 0.80)}));

    const ThemeStyle xp(TaskbarTheme::windowsXP, Scheme::dark);
    const auto barXP = xp.barBackground(false);
    ASSERT_EQ(barXP.size(), 1u);
    // A reference into `barXP`, so that list has to stay a named local. Calling barBackground
    // inside this expression would leave the reference dangling once the statement ended.
    const auto& stops = std::get<LinearGradient>(barXP[0]).stops;
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops[1], (GradientStop{Color::rgb(0.16, 0.38, 0.87), 0.1}));
    EXPECT_EQ(stops[3], (GradientStop{Color::rgb(0.11, 0.30, 0.78), 1.0}));
    // The XP popup ignores the transparency setting: both calls give the single colour pinned in
    // the reduced transparency test.
    EXPECT_EQ(xp.popupBackground(false), xp.popupBackground(true));
    EXPECT_FALSE(hasGradient(xp.popupBackground(false)));
}

namespace {

// Undoes the sRGB transfer curve for one channel in 0 to 1. Luminance has to be summed from linear
// light, not from the stored values.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
// The weights add up to 1, so white gives 1 and black 0. Opacity is not considered, so translucent
// colours must be flattened with `over` first.
double luminance(const Color& c) { return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue); }
// Taking the larger luminance as numerator makes the argument order irrelevant and the result at
// least 1. White against black gives 1.05 / 0.05 = 21.
double contrast(const Color& a, const Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Blends each channel by the layer's opacity and treats `under` as opaque, whatever opacity it
// carries. Black at 0.20 over white gives 1 * 0.8 + 0 * 0.2 = 0.8 in each channel. Calls must go
// from the rear layer to the front one, because swapping them changes the result.
Color over(const Color& under, const Color& layer) {
    const auto mix = [&](double u, double l) { return u * (1 - layer.opacity) + l * layer.opacity; };
    return Color::rgb(mix(under.red, layer.red), mix(under.green, layer.green), mix(under.blue, layer.blue));
}

}  // namespace

// Whatever the screen shows behind, the material under the fills keeps a popup's text readable
// (the blur evens out what lies behind; a plain colour stands for it here).
TEST(ThemeStyle, PopupTextIsReadableOverTheMaterialWhateverLiesBehind) {
    const Color screens[] = {Color::white(), Color::black(), Color::grey(0.5), Color::rgb(0.95, 0.55, 0.35),
                             Color::rgb(0.3, 0.45, 0.85)};
    for (const auto& c : styleTable())
        for (const Color& screen : screens) {
            // Starts from the screen colour and adds one layer per pass, so the list order decides
            // the outcome. A material is stood in for by its tint; a gradient matches neither
            // branch and leaves `shown` as it was.
            Color shown = screen;
            for (const auto& layer : c.style.popupBackground(false)) {
                if (const auto* effect = std::get_if<VisualEffect>(&layer))
                    shown = over(shown, platform::materialTint(effect->material));
                else if (const auto* colour = std::get_if<Color>(&layer))
                    shown = over(shown, *colour);
            }
            // 4.5 is the usual WCAG AA minimum for normal-size text. XP passes easily: its opaque
            // popup colour hides the screen, and black text on it reaches about 20. The red
            // component is enough to identify the screen in a failure message, as it differs in
            // all five.
            EXPECT_GE(contrast(shown, c.style.popupForeground), 4.5)
                << static_cast<int>(c.theme) << " " << static_cast<int>(c.scheme) << " over " << screen.red;
        }
}
