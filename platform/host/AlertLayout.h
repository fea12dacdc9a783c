#pragma once

#include <optional>
#include <vector>

#include "core/Geometry.h"

namespace tamsel::host {

// Where the parts of an alert stand, as the Mac lays one out: the icon at the top left, the
// message and under it the informative text in a column beside the icon, then the accessory
// field and the suppression checkbox in that column, and the buttons in a row at the bottom
// right, the first (default) rightmost and the others leftwards. Top-left origin, in points.
namespace AlertLayout {

inline constexpr double minimumWidth = 420;
inline constexpr double iconSide = 64;
inline constexpr double iconLeft = 24;
inline constexpr double top = 15;
// The text column starts past the icon; it is as wide whatever the buttons make of the window.
inline constexpr double textLeft = 104;
inline constexpr double rightMargin = 20;
inline constexpr double textWidth = minimumWidth - textLeft - rightMargin;
inline constexpr double leftMargin = 20;
inline constexpr double bottomMargin = 20;
inline constexpr double messageGap = 8;   // between the message and the informative text
inline constexpr double partGap = 12;     // before the field and before the checkbox
inline constexpr double buttonsGap = 20;  // between everything above and the buttons
inline constexpr double buttonSpacing = 12;
inline constexpr double minimumButtonWidth = 82;
inline constexpr double accessoryWidth = 260;
inline constexpr double accessoryHeight = 24;

// The sizes the parts want; the texts measured for `textWidth`.
struct Parts {
    Size message;
    Size informative;  // none high: no informative text
    std::optional<Size> accessory;
    std::optional<Size> checkBox;
    std::vector<Size> buttons;  // in the alert's order
};

struct Frames {
    Size window;
    Rect icon;
    Rect message;
    Rect informative;
    std::optional<Rect> accessory;
    std::optional<Rect> checkBox;
    std::vector<Rect> buttons;  // in the alert's order
};

Frames layOut(const Parts& parts);

// The caution sign of a warning or an error, in the units of a 64-unit-square icon: the
// exclamation mark's stroke and dot stand whole in the triangle, and the application's icon is
// badged in the lower-right corner, clear of the mark.
namespace Caution {
inline constexpr double side = 64;
inline const Rect stroke{28.5, 19, 7, 23};
inline const Rect dot{28, 45, 8, 8};
inline constexpr double badgeSide = 24;
inline const Rect badge{side - badgeSide, side - badgeSide, badgeSide, badgeSide};
}  // namespace Caution

}  // namespace AlertLayout

}  // namespace tamsel::host
