#pragma once

#include "platform/Appearance.h"

namespace tamsel::sim {

// Light appearance with transparency and a blue accent until a test turns the knobs. The
// semantic colours are fixed stand-ins for the system's light and dark values.
class SimAppearance final : public platform::Appearance {
public:
    platform::ColorScheme colorScheme() const override { return scheme; }
    bool reduceTransparency() const override { return transparencyReduced; }
    bool reduceMotion() const override { return motionReduced; }
    Color accentColor(platform::ColorScheme) const override { return accent; }
    Color semanticColor(platform::SemanticColor color, platform::ColorScheme in) const override {
        const bool dark = in == platform::ColorScheme::dark;
        switch (color) {
        case platform::SemanticColor::windowBackground:
            return dark ? Color::rgb255(50, 50, 50) : Color::rgb255(236, 236, 236);
        case platform::SemanticColor::controlBackground:
            return dark ? Color::rgb255(30, 30, 30) : Color::white();
        case platform::SemanticColor::separator: return dark ? Color::white(0.1) : Color::black(0.1);
        case platform::SemanticColor::label: return dark ? Color::white(0.85) : Color::black(0.85);
        case platform::SemanticColor::secondaryLabel: return dark ? Color::white(0.55) : Color::black(0.5);
        }
        return Color::clear();
    }

    platform::ColorScheme scheme = platform::ColorScheme::light;
    bool transparencyReduced = false;
    bool motionReduced = false;
    Color accent = Color::rgb255(0, 122, 255);
};

}  // namespace tamsel::sim
