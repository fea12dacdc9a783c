#pragma once

#include "core/Color.h"

namespace tamsel::platform {

// Light or dark: the effective appearance a view is drawn in.
enum class ColorScheme { light, dark };

// The system's named colours that follow the appearance (NSColor's semantic colours).
enum class SemanticColor { windowBackground, controlBackground, separator, label, secondaryLabel };

// The system's appearance and its accessibility display options (NSApp.effectiveAppearance,
// NSWorkspace's accessibilityDisplayShould... flags). Read on the main thread when drawing;
// nothing here is observed.
class Appearance {
public:
    virtual ~Appearance() = default;
    virtual ColorScheme colorScheme() const = 0;
    // accessibilityDisplayShouldReduceTransparency.
    virtual bool reduceTransparency() const = 0;
    // accessibilityDisplayShouldReduceMotion.
    virtual bool reduceMotion() const = 0;
    // The user's accent colour (NSColor.controlAccentColor) in a scheme.
    virtual Color accentColor(ColorScheme scheme) const = 0;
    // A semantic colour as the system resolves it in a scheme.
    virtual Color semanticColor(SemanticColor color, ColorScheme scheme) const = 0;
};

// The scheme a view draws in: the system's, or light where no appearance is given.
inline ColorScheme colorSchemeOf(const Appearance* appearance) {
    return appearance ? appearance->colorScheme() : ColorScheme::light;
}

}  // namespace tamsel::platform
