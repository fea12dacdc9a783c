#pragma once

namespace tamsel {

// A font of the system's face (or of the symbol font, for symbols), in points.
struct FontSpec {
    enum class Weight { regular, medium, semibold, bold };

    double size = 12;
    Weight weight = Weight::regular;
    bool italic = false;
    // Digits of equal width, so a ticking clock does not jiggle.
    bool monospacedDigits = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace tamsel
