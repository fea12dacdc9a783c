#pragma once

namespace tamsel {

// An sRGB colour with opacity, components 0 to 1. The views describe every colour with it and
// the painters turn it into a QColor at the last moment.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 0;

    static Color white(double opacity = 1) { return {1, 1, 1, opacity}; }
    static Color black(double opacity = 1) { return {0, 0, 0, opacity}; }
    // A grey level in sRGB.
    static Color grey(double level, double opacity = 1) { return {level, level, level, opacity}; }
    static Color rgb(double red, double green, double blue, double opacity = 1) { return {red, green, blue, opacity}; }
    // Integer levels 0 to 255, the way some theme colours are defined.
    static Color rgb255(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }

    // The colour at `factor` of its opacity ("the accent at 70 % opacity").
    Color withOpacity(double factor) const { return {red, green, blue, opacity * factor}; }
    // Adds `amount` to each colour component (a negative amount darkens), kept within 0 and 1.
    Color brightened(double amount) const;

    bool isClear() const { return opacity <= 0; }

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tamsel
