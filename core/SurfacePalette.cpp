#include "core/SurfacePalette.h"

#include <algorithm>
#include <cmath>

namespace tamsel {

namespace SurfaceColors {

namespace {

double linear(double component) {
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

}  // namespace

double luminance(Color c) { return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue); }

Color over(Color top, Color bottom) {
    const double a = std::clamp(top.opacity, 0.0, 1.0);
    const auto blend = [a](double t, double b) { return t * a + b * (1 - a); };
    return {blend(top.red, bottom.red), blend(top.green, bottom.green), blend(top.blue, bottom.blue),
            a + bottom.opacity * (1 - a)};
}

Color mixed(Color from, Color to, double amount) {
    const auto blend = [amount](double f, double t) { return f + (t - f) * amount; };
    return {blend(from.red, to.red), blend(from.green, to.green), blend(from.blue, to.blue), 1};
}

double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color readable(Color colour, Color ground, double ratio) {
    const Color pole = contrast(Color::white(), ground) >= contrast(Color::black(), ground) ? Color::white()
                                                                                           : Color::black();
    Color result = colour;
    for (int step = 1; step <= 10 && contrast(result, ground) < ratio; ++step) result = mixed(colour, pole, step / 10.0);
    return result;
}

Color scrollerThumb(Color track, Color ink, double ratio) {
    for (int tenth = 3; tenth <= 10; ++tenth) {
        const Color thumb = over(ink.withOpacity(tenth / 10.0), track);
        if (contrast(thumb, track) >= ratio) return thumb;
    }
    return readable(over(ink, track), track, ratio);
}

}  // namespace SurfaceColors

using namespace SurfaceColors;

bool SurfacePalette::isDark() const { return contrast(window, Color::white()) > contrast(window, Color::black()); }

SurfacePalette SurfacePalette::make(const Source& source) {
    SurfacePalette p;
    p.window = over(source.ground, Color::black());
    const bool dark = contrast(p.window, Color::white()) > contrast(p.window, Color::black());
    const Color ink = readable(over(source.ink, p.window), p.window);
    p.windowText = ink;
    // A field stands a little lighter than the ground: white on a light one, a lifted grey on a
    // dark one.
    p.base = source.field ? over(*source.field, p.window) : mixed(p.window, Color::white(), dark ? 0.08 : 0.75);
    p.text = readable(ink, p.base);
    p.alternateBase = mixed(p.base, ink, 0.04);
    // Styles lift a button's face above this colour, and tint a default button's with the accent:
    // on a dark ground it starts low so that its text still reads on the lifted face.
    p.button = mixed(p.window, Color::white(), dark ? 0.06 : 0.6);
    p.buttonText = readable(ink, p.button);
    p.highlight = over(source.accent, p.window);
    p.highlightedText = contrast(Color::white(), p.highlight) >= contrast(Color::black(), p.highlight) ? Color::white()
                                                                                                     : Color::black();
    // A hint is fainter than what is typed, yet read as easily as any label.
    p.placeholderText = readable(mixed(p.base, p.text, 0.5), p.base);
    p.link = readable(p.highlight, p.window);
    p.disabledText = mixed(p.window, ink, 0.55);
    p.light = mixed(p.button, Color::white(), dark ? 0.15 : 0.6);
    p.midlight = mixed(p.button, p.light, 0.5);
    p.mid = mixed(p.button, Color::black(), dark ? 0.3 : 0.2);
    p.dark = mixed(p.button, Color::black(), dark ? 0.5 : 0.4);
    p.shadow = Color::black();
    return p;
}

}  // namespace tamsel
