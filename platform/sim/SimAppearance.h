#pragma once

#include "platform/Appearance.h"

namespace tamsel::sim {

// Light appearance with transparency until a test turns the knobs.
class SimAppearance final : public platform::Appearance {
public:
    platform::ColorScheme colorScheme() const override { return scheme; }
    bool reduceTransparency() const override { return transparencyReduced; }
    bool reduceMotion() const override { return motionReduced; }

    platform::ColorScheme scheme = platform::ColorScheme::light;
    bool transparencyReduced = false;
    bool motionReduced = false;
};

}  // namespace tamsel::sim
