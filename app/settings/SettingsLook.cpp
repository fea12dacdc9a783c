/*
 * Turns the named settings colours into concrete ones for a light or dark scheme. color() looks up
 * the plain value, and textColor() builds on it for text that has to be legible on the settings
 * surfaces.
 */
#include "app/settings/SettingsLook.h"

#include "core/SurfacePalette.h"

namespace tamsel::SettingsLook {

Color color(SettingsColor color, platform::ColorScheme scheme, const platform::Appearance& appearance) {
    const bool dark = scheme == platform::ColorScheme::dark;
    switch (color) {
        case SettingsColor::label: return appearance.semanticColor(platform::SemanticColor::label, scheme);
        case SettingsColor::secondaryLabel:
            return appearance.semanticColor(platform::SemanticColor::secondaryLabel, scheme);
        case SettingsColor::accent: return appearance.accentColor(scheme);
        case SettingsColor::red: return dark ? Color::rgb255(255, 69, 58) : Color::rgb255(255, 59, 48);
        case SettingsColor::orange: return dark ? Color::rgb255(255, 159, 10) : Color::rgb255(255, 149, 0);
        case SettingsColor::green: return dark ? Color::rgb255(48, 209, 88) : Color::rgb255(52, 199, 89);
        // The system's link colour, darker than the accent in light and lighter in dark, so a
        // link's small text reads on a card.
        case SettingsColor::link: return dark ? Color::rgb255(65, 156, 255) : Color::rgb255(0, 104, 218);
    }
    // Reached only by a value outside the enumeration, since each listed case returns.
    return Color::black();
}

Color textColor(SettingsColor which, platform::ColorScheme scheme, const platform::Appearance& appearance) {
    using namespace SurfaceColors;
    // Either background may be translucent, so the window is laid over black and the card over
    // that window to get solid colours to compare with.
    const Color window = over(appearance.semanticColor(platform::SemanticColor::windowBackground, scheme), Color::black());
    const Color card = over(appearance.semanticColor(platform::SemanticColor::controlBackground, scheme), window);
    // The text is flattened onto the card, then adjusted against the card and after that against
    // the window, so the window check has the last word.
    return readable(readable(over(color(which, scheme, appearance), card), card), window);
}

}  // namespace tamsel::SettingsLook
