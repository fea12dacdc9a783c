#pragma once

#include <optional>

#include "core/Color.h"

namespace tamsel {

// The colours that Qt's own widgets (scroll bars, buttons, fields, spin boxes, check boxes, the
// month calendar, menus) draw with inside one surface, so that they belong to the surface's look
// and scheme instead of the toolkit's default light one. Every colour is opaque.
struct SurfacePalette {
    // What a surface gives of its look; each colour is taken over the ground where translucent.
    struct Source {
        Color ground;                // the surface's own background
        Color ink;                   // its text
        Color accent;                // its selection and link colour
        std::optional<Color> field;  // the background of its fields, where the look names one
    };

    Color window;           // the ground
    Color windowText;       // labels on the ground
    Color base;             // fields, lists, spin boxes, check boxes
    Color alternateBase;    // every other row of a list
    Color text;             // text in a field
    Color button;           // a push button's face
    Color buttonText;
    Color highlight;        // the selection, a checked box, a scroll bar's handle in use
    Color highlightedText;  // text on the highlight
    Color placeholderText;  // an empty field's hint
    Color link;
    Color disabledText;     // a dimmed control; the calendar's days of other months
    // The shades of bevels, grooves and frames.
    Color light;
    Color midlight;
    Color mid;
    Color dark;
    Color shadow;

    // A dark ground with light text.
    bool isDark() const;

    static SurfacePalette make(const Source& source);

    friend bool operator==(const SurfacePalette&, const SurfacePalette&) = default;
};

namespace SurfaceColors {

// `top` painted over `bottom`, opaque when `bottom` is.
Color over(Color top, Color bottom);
// `from` moved `amount` (0 to 1) of the way to `to`, opaque.
Color mixed(Color from, Color to, double amount);
// The relative luminance of an opaque colour, 0 (black) to 1 (white), as the accessibility
// guidelines count it.
double luminance(Color colour);
// The contrast ratio of two opaque colours, 1 to 21, as the accessibility guidelines count it.
double contrast(Color a, Color b);
// `colour` moved towards black or white (whichever `ground` is not) until it stands out from
// `ground` by at least `ratio`.
Color readable(Color colour, Color ground, double ratio = 4.5);
// A scroller's thumb: `ink` laid over `track` as faintly as it can be while the thumb still
// stands out from the track by `ratio`, so the page's place reads at a glance without the thumb
// weighing like text.
Color scrollerThumb(Color track, Color ink, double ratio = 3);

}  // namespace SurfaceColors

}  // namespace tamsel
