/*
 * Chooses the colours and style switches of the Task Manager for one look, and turns its colours
 * into paintable ones. The constructor first settles the kind, then fills in the fields for that
 * kind, deriving some colours from others set just before. System colours stay symbolic until they
 * are resolved against an appearance and a scheme, while fixed colours come out the same in either
 * scheme. The palette resolves four of the look's colours that way for the window's own widgets.
 */
#include "app/taskmanager/TaskManagerLook.h"

namespace tamsel {

// A fixed colour carries its opacity inside the colour, a system colour beside it as a factor.
// Factors multiply: an accent at 0.5 asked for 0.5 again ends at 0.25.
TaskManagerColor TaskManagerColor::withOpacity(double factor) const {
    TaskManagerColor result = *this;
    if (source == Source::fixed) result.color = color.withOpacity(factor);
    else result.opacity = opacity * factor;
    return result;
}

Color TaskManagerColor::resolved(const platform::Appearance& appearance, platform::ColorScheme scheme) const {
    using platform::SemanticColor;
    // Asks the appearance at each call, so a changed system colour shows at the next resolve; the
    // stored opacity is applied on top.
    const auto named = [&](SemanticColor c) { return appearance.semanticColor(c, scheme).withOpacity(opacity); };
    switch (source) {
    case Source::fixed: return color;
    case Source::windowBackground: return named(SemanticColor::windowBackground);
    case Source::controlBackground: return named(SemanticColor::controlBackground);
    case Source::separator: return named(SemanticColor::separator);
    case Source::label: return named(SemanticColor::label);
    case Source::secondaryLabel: return named(SemanticColor::secondaryLabel);
    case Source::accent: return appearance.accentColor(scheme).withOpacity(opacity);
    }
    return color;
}

namespace {

using Source = TaskManagerColor::Source;
TaskManagerColor fixed(Color c) { return TaskManagerColor::fixed(c); }
TaskManagerColor grey255(int level) { return fixed(Color::rgb255(level, level, level)); }
TaskManagerColor white(double opacity = 1) { return fixed(Color::white(opacity)); }
TaskManagerColor black(double opacity = 1) { return fixed(Color::black(opacity)); }
TaskManagerColor rgb(double r, double g, double b) { return fixed(Color::rgb(r, g, b)); }

}  // namespace

// A hidden taskbar gives the mac look whatever the theme. The scheme passed in is read by the
// modern look only: mac uses system colours and the other three are light.
TaskManagerLook::TaskManagerLook(TaskbarTheme theme, bool taskbarShown, platform::ColorScheme colorScheme) {
    if (!taskbarShown) {
        kind = Kind::mac;
    } else {
        switch (theme) {
        case TaskbarTheme::windows11: kind = Kind::modern; break;
        case TaskbarTheme::windows10: kind = Kind::flat; break;
        case TaskbarTheme::windows7: kind = Kind::glass; break;
        case TaskbarTheme::windowsXP: kind = Kind::classic; break;
        }
    }

    switch (kind) {
    case Kind::mac: {
        navigation = Navigation::segmented;
        performanceLayout = PerformanceLayout::stacked;
        cornerRadius = 6;
        // The scheme stays unset for this kind, so these colours follow the system between light
        // and dark without the look being rebuilt.
        const auto system = TaskManagerColor::system;
        windowBackground = system(Source::windowBackground, 1);
        contentBackground = system(Source::controlBackground, 1);
        foreground = system(Source::label, 1);
        secondary = system(Source::secondaryLabel, 1);
        accent = system(Source::accent, 1);
        border = system(Source::separator, 1);
        // This and the derived colours below copy the values as they are now, so the colours they
        // come from must be assigned first.
        headerBackground = windowBackground;
        selection = accent.withOpacity(0.25);
        hover = foreground.withOpacity(0.05);
        graphBackground = contentBackground;
        graphGrid = std::nullopt;
        graphLine = accent;
        graphFill = accent.withOpacity(0.15);
        break;
    }
    case Kind::modern: {
        navigation = Navigation::sidebar;
        performanceLayout = PerformanceLayout::sideList;
        cornerRadius = 8;
        heatMap = true;
        // Light or dark is settled here, once, into fixed colours. A change of scheme therefore
        // needs a new look; resolving this one in another scheme does not alter them.
        const bool dark = colorScheme == platform::ColorScheme::dark;
        windowBackground = dark ? grey255(32) : grey255(243);
        contentBackground = dark ? grey255(43) : grey255(251);
        foreground = dark ? white() : black();
        secondary = dark ? white(0.65) : black(0.6);
        accent = dark ? fixed({96 / 255.0, 205 / 255.0, 1, 1}) : fixed({0, 95 / 255.0, 184 / 255.0, 1});
        border = dark ? white(0.08) : black(0.08);
        headerBackground = contentBackground;
        selection = dark ? white(0.1) : black(0.06);
        hover = dark ? white(0.05) : black(0.03);
        graphBackground = contentBackground;
        // The grid reuses the border's faint line: white at 0.08 in dark, black at 0.08 in light.
        graphGrid = border;
        graphLine = accent;
        graphFill = accent.withOpacity(0.15);
        break;
    }
    case Kind::flat:
        navigation = Navigation::underlineTabs;
        performanceLayout = PerformanceLayout::sideList;
        // The colours below are fixed and light, so the scheme is pinned to light as well;
        // otherwise whatever is resolved by scheme could come out dark beside them.
        scheme = platform::ColorScheme::light;
        cornerRadius = 0;
        heatMap = true;
        windowBackground = white();
        contentBackground = white();
        foreground = black();
        secondary = black(0.6);
        accent = fixed(Color::rgb255(25, 121, 202));
        border = grey255(229);
        headerBackground = white();
        selection = fixed({204 / 255.0, 232 / 255.0, 1, 1});
        hover = fixed({229 / 255.0, 243 / 255.0, 1, 1});
        graphBackground = white();
        // The grid, line and fill are one accent at opacities 0.15, 1 and 0.1, so changing the
        // accent changes the whole graph.
        graphGrid = accent.withOpacity(0.15);
        graphLine = accent;
        graphFill = accent.withOpacity(0.1);
        break;
    case Kind::glass:
        navigation = Navigation::classicTabs;
        performanceLayout = PerformanceLayout::stacked;
        scheme = platform::ColorScheme::light;
        cornerRadius = 3;
        statusBar = true;
        windowBackground = rgb(0.85, 0.89, 0.94);
        contentBackground = white();
        foreground = black();
        secondary = black(0.6);
        accent = rgb(0.2, 0.45, 0.8);
        border = rgb(0.55, 0.62, 0.72);
        headerBackground = rgb(0.95, 0.96, 0.98);
        selection = rgb(0.8, 0.9, 1);
        hover = rgb(0.9, 0.95, 1);
        // The graph does not follow the look's light content here: it is green on black, with a
        // fill drawn from the line's own colour at 0.12.
        graphBackground = black();
        graphGrid = rgb(0, 0.45, 0.2);
        graphLine = rgb(0.2, 1, 0.3);
        graphFill = graphLine.withOpacity(0.12);
        break;
    case Kind::classic:
        navigation = Navigation::classicTabs;
        performanceLayout = PerformanceLayout::stacked;
        scheme = platform::ColorScheme::light;
        cornerRadius = 0;
        statusBar = true;
        windowBackground = rgb(0.93, 0.91, 0.85);
        contentBackground = white();
        foreground = black();
        secondary = black(0.6);
        accent = rgb(0.19, 0.42, 0.77);
        border = rgb(0.5, 0.5, 0.47);
        headerBackground = rgb(0.93, 0.91, 0.85);
        // The selection is the full accent, not a tint of it as the hover is, so selected and
        // hovered rows stay clearly apart.
        selection = accent;
        hover = accent.withOpacity(0.12);
        graphBackground = black();
        graphGrid = rgb(0, 0.5, 0.25);
        graphLine = rgb(0, 1, 0);
        // The fill is not optional as the grid is, so a clear colour stands for a graph with no
        // filled area.
        graphFill = fixed(Color::clear());
        break;
    }
}

SurfacePalette TaskManagerLook::palette(const platform::Appearance& appearance, platform::ColorScheme systemScheme) const {
    // A scheme pinned by the look wins over the system's: the glass look under a dark system still
    // resolves its colours as light. The mac and modern looks pin none and take the system's.
    const auto in = scheme.value_or(systemScheme);
    // The order matters: window background, text, accent, then the content background used for
    // fields.
    SurfacePalette palette =
        SurfacePalette::make({windowBackground.resolved(appearance, in), foreground.resolved(appearance, in),
                              accent.resolved(appearance, in), contentBackground.resolved(appearance, in)});
    // The search field's hint is the one text of the field until the user types: it reads as
    // well as any other.
    palette.placeholderText = SurfaceColors::readable(palette.placeholderText, palette.base);
    return palette;
}

}  // namespace tamsel
