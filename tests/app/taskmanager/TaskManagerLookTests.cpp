/*
 * Pins down how a theme, the taskbar switch and the colour scheme turn into a TaskManagerLook: its
 * structure, its colours and the palette of its widgets. A look is built from these three values
 * alone. Its colours are either fixed or name a system source, and the latter get a real value
 * only when resolved against an appearance and a scheme. The tests therefore compare unresolved
 * colours where they can, and resolve them where the appearance matters.
 */
#include <gtest/gtest.h>

#include "app/taskmanager/TaskManagerLook.h"
#include "platform/sim/SimAppearance.h"
#include "tests/support/ReadablePalette.h"

using namespace tamsel;
using Look = TaskManagerLook;
using Source = TaskManagerColor::Source;
using platform::ColorScheme;

namespace {

// A colour that is the same under any appearance, for comparing with a look's unresolved colours.
TaskManagerColor fixed(Color c) { return TaskManagerColor::fixed(c); }
// The level runs from 0 to 255 and is used for all three channels.
TaskManagerColor grey(int level) { return fixed(Color::rgb255(level, level, level)); }

}  // namespace

TEST(TaskManagerLook, StructureOfEachLook) {
    struct Case {
        const char* name;
        TaskbarTheme theme;
        // When false, the theme is ignored and the mac look is used, as the first case shows with
        // windowsXP.
        bool shown;
        Look::Kind kind;
        Look::Navigation navigation;
        Look::PerformanceLayout layout;
        // Unset for looks that follow the system's scheme; the others name the one they are tied
        // to.
        std::optional<ColorScheme> scheme;
        double radius;
        bool heatMap;
        bool statusBar;
    };
    using N = Look::Navigation;
    using P = Look::PerformanceLayout;
    const Case cases[] = {
        {"taskbar off wins over the theme", TaskbarTheme::windowsXP, false, Look::Kind::mac, N::segmented, P::stacked,
         std::nullopt, 6, false, false},
        {"windows11", TaskbarTheme::windows11, true, Look::Kind::modern, N::sidebar, P::sideList, std::nullopt, 8, true, false},
        {"windows10", TaskbarTheme::windows10, true, Look::Kind::flat, N::underlineTabs, P::sideList, ColorScheme::light, 0,
         true, false},
        {"windows7", TaskbarTheme::windows7, true, Look::Kind::glass, N::classicTabs, P::stacked, ColorScheme::light, 3,
         false, true},
        {"windowsXP", TaskbarTheme::windowsXP, true, Look::Kind::classic, N::classicTabs, P::stacked, ColorScheme::light, 0,
         false, true},
    };
    for (const auto& c : cases) {
        // Each case runs in both schemes with the same expected values, so the structure must not
        // depend on the scheme.
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            const Look look(c.theme, c.shown, scheme);
            EXPECT_EQ(look.kind, c.kind) << c.name;
            EXPECT_EQ(look.navigation, c.navigation) << c.name;
            EXPECT_EQ(look.performanceLayout, c.layout) << c.name;
            EXPECT_EQ(look.scheme, c.scheme) << c.name;
            EXPECT_EQ(look.cornerRadius, c.radius) << c.name;
            EXPECT_EQ(look.heatMap, c.heatMap) << c.name;
            EXPECT_EQ(look.statusBar, c.statusBar) << c.name;
        }
    }
}

TEST(TaskManagerLook, MacUsesTheSystemColours) {
    const Look look(TaskbarTheme::windows11, false, ColorScheme::dark);
    // The second argument is the opacity: 1 is the colour as it is, 0.25 a light tint of it.
    const auto sys = TaskManagerColor::system;
    EXPECT_EQ(look.windowBackground, sys(Source::windowBackground, 1));
    EXPECT_EQ(look.contentBackground, sys(Source::controlBackground, 1));
    EXPECT_EQ(look.foreground, sys(Source::label, 1));
    EXPECT_EQ(look.secondary, sys(Source::secondaryLabel, 1));
    EXPECT_EQ(look.border, sys(Source::separator, 1));
    EXPECT_EQ(look.headerBackground, sys(Source::windowBackground, 1));
    EXPECT_EQ(look.selection, sys(Source::accent, 0.25));
    EXPECT_EQ(look.hover, sys(Source::label, 0.05));
    EXPECT_EQ(look.graphBackground, sys(Source::controlBackground, 1));
    // Unset rather than clear: this look has no grid colour at all.
    EXPECT_EQ(look.graphGrid, std::nullopt);
    EXPECT_EQ(look.graphLine, sys(Source::accent, 1));
    EXPECT_EQ(look.graphFill, sys(Source::accent, 0.15));

    // Resolved through the appearance: the accent knob and each scheme's own values.
    sim::SimAppearance appearance;
    // Set after the look was made, yet it shows in the result below, because the look holds only
    // the name of the source. Red at the selection's opacity of 0.25 gives (1, 0, 0, 0.25).
    appearance.accent = Color::rgb(1, 0, 0);
    EXPECT_EQ(look.selection.resolved(appearance, ColorScheme::light), Color::rgb(1, 0, 0, 0.25));
    EXPECT_NE(look.windowBackground.resolved(appearance, ColorScheme::light),
              look.windowBackground.resolved(appearance, ColorScheme::dark));
}

// Compares whole looks at the end, so a scheme-dependent value in any of the three older themes
// would show up there.
TEST(TaskManagerLook, ModernFollowsTheSchemeOthersStayLight) {
    const Look dark(TaskbarTheme::windows11, true, ColorScheme::dark);
    const Look light(TaskbarTheme::windows11, true, ColorScheme::light);
    EXPECT_EQ(dark.windowBackground, grey(32));
    EXPECT_EQ(dark.foreground, fixed(Color::white()));
    EXPECT_EQ(dark.secondary, fixed(Color::white(0.65)));
    // The braces hold red, green, blue and opacity, each from 0 to 1, hence the division by 255.
    EXPECT_EQ(dark.accent, fixed({96 / 255.0, 205 / 255.0, 1, 1}));
    EXPECT_EQ(dark.selection, fixed(Color::white(0.1)));
    EXPECT_EQ(light.windowBackground, grey(243));
    EXPECT_EQ(light.contentBackground, grey(251));
    EXPECT_EQ(light.foreground, fixed(Color::black()));
    EXPECT_EQ(light.accent, fixed({0, 95 / 255.0, 184 / 255.0, 1}));
    EXPECT_EQ(light.hover, fixed(Color::black(0.03)));
    // Ties the graph and header colours to others of the same look, so these relations hold in
    // both schemes without listing the values twice.
    for (const Look* look : {&dark, &light}) {
        EXPECT_EQ(look->headerBackground, look->contentBackground);
        EXPECT_EQ(look->graphBackground, look->contentBackground);
        EXPECT_EQ(look->graphGrid, look->border);
        EXPECT_EQ(look->graphLine, look->accent);
        EXPECT_EQ(look->graphFill, look->accent.withOpacity(0.15));
    }
    for (const auto theme : {TaskbarTheme::windows10, TaskbarTheme::windows7, TaskbarTheme::windowsXP})
        EXPECT_EQ(Look(theme, true, ColorScheme::dark), Look(theme, true, ColorScheme::light));
}

TEST(TaskManagerLook, FixedColoursOfFlatGlassAndClassic) {
    const Look flat(TaskbarTheme::windows10, true, ColorScheme::light);
    EXPECT_EQ(flat.accent, fixed(Color::rgb255(25, 121, 202)));
    EXPECT_EQ(flat.border, grey(229));
    EXPECT_EQ(flat.selection, fixed({204 / 255.0, 232 / 255.0, 1, 1}));
    EXPECT_EQ(flat.hover, fixed({229 / 255.0, 243 / 255.0, 1, 1}));
    // Grid and fill are the accent, 25, 121, 202, at 15 and 10 percent; the modern look fills at
    // 15.
    EXPECT_EQ(flat.graphGrid, fixed(Color::rgb255(25, 121, 202).withOpacity(0.15)));
    EXPECT_EQ(flat.graphFill, fixed(Color::rgb255(25, 121, 202).withOpacity(0.1)));

    const Look glass(TaskbarTheme::windows7, true, ColorScheme::light);
    EXPECT_EQ(glass.windowBackground, fixed(Color::rgb(0.85, 0.89, 0.94)));
    EXPECT_EQ(glass.headerBackground, fixed(Color::rgb(0.95, 0.96, 0.98)));
    EXPECT_EQ(glass.selection, fixed(Color::rgb(0.8, 0.9, 1)));
    // The graph is green on black although the rest of this look is light, so its colours cannot
    // be derived from the content background.
    EXPECT_EQ(glass.graphBackground, fixed(Color::black()));
    EXPECT_EQ(glass.graphGrid, fixed(Color::rgb(0, 0.45, 0.2)));
    EXPECT_EQ(glass.graphLine, fixed(Color::rgb(0.2, 1, 0.3)));
    EXPECT_EQ(glass.graphFill, fixed(Color::rgb(0.2, 1, 0.3, 0.12)));

    const Look classic(TaskbarTheme::windowsXP, true, ColorScheme::light);
    EXPECT_EQ(classic.windowBackground, fixed(Color::rgb(0.93, 0.91, 0.85)));
    EXPECT_EQ(classic.headerBackground, classic.windowBackground);
    EXPECT_EQ(classic.border, fixed(Color::rgb(0.5, 0.5, 0.47)));
    EXPECT_EQ(classic.selection, fixed(Color::rgb(0.19, 0.42, 0.77)));  // the full accent
    // The same accent as the selection, at 12 percent, so that a row under the pointer stays
    // distinct from a selected one.
    EXPECT_EQ(classic.hover, fixed(Color::rgb(0.19, 0.42, 0.77, 0.12)));
    EXPECT_EQ(classic.graphLine, fixed(Color::rgb(0, 1, 0)));
    // Only the line is drawn in this graph, as its fill is fully transparent.
    EXPECT_TRUE(classic.graphFill.color.isClear());
}

// The window's own widgets (search field, buttons, scroll bar) take a palette readable on each
// look's background: dark only for the mac and modern looks in the dark scheme.
TEST(TaskManagerLook, EachLookGivesItsWidgetsAReadablePalette) {
    const sim::SimAppearance appearance;
    // The five looks: the mac one through the switched-off taskbar, then one for each theme.
    const struct {
        TaskbarTheme theme;
        bool shown;
    } looks[] = {{TaskbarTheme::windows11, false}, {TaskbarTheme::windows11, true}, {TaskbarTheme::windows10, true},
                 {TaskbarTheme::windows7, true}, {TaskbarTheme::windowsXP, true}};
    for (const auto& l : looks)
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            const Look look(l.theme, l.shown, scheme);
            // The scheme passed here is the system's. A look tied to light has to give a light
            // palette even when this is dark.
            const SurfacePalette p = look.palette(appearance, scheme);
            // Names the kind and scheme in each failure, since the loops run through ten
            // combinations.
            const auto what = ::testing::Message() << static_cast<int>(look.kind) << (scheme == ColorScheme::dark ? " dark" : " light");
            const bool dark = scheme == ColorScheme::dark && (look.kind == Look::Kind::mac || look.kind == Look::Kind::modern);
            EXPECT_EQ(p.isDark(), dark) << what;
            EXPECT_TRUE(test::readable(p)) << what;
            // The search field's hint reads like text, and still fainter than it.
            using SurfaceColors::contrast;
            // The hint is held between two bounds: a contrast of at least 4.5 with the field's
            // background keeps it legible, and less than the text's own contrast keeps it from
            // looking like typed input.
            EXPECT_GE(contrast(p.placeholderText, p.base), 4.5) << what;
            EXPECT_LT(contrast(p.placeholderText, p.base), contrast(p.text, p.base)) << what;
            // A look's own scheme goes before the system's. With windows10 in the dark scheme the
            // colours are resolved as light; mac and modern have none of their own and resolve as
            // dark.
            EXPECT_EQ(p.window, look.windowBackground.resolved(appearance, look.scheme.value_or(scheme))) << what;
            EXPECT_EQ(p.base, look.contentBackground.resolved(appearance, look.scheme.value_or(scheme))) << what;
        }
}
