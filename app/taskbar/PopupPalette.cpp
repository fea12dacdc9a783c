/*
 * Derives a popup's palette from its theme style and applies it to the widget tree.
 */
#include "app/taskbar/PopupPalette.h"

#include "platform/host/QtSurfaceLook.h"

namespace tamsel {

SurfacePalette popupPalette(const ThemeStyle& style) {
    const auto layers = style.popupBackground(true);
    const Color* ground = layers.empty() ? nullptr : std::get_if<Color>(&layers.front());
    // Used when the first layer is missing or isn't a plain colour: white text gets a dark ground,
    // other text a light one.
    const Color fallback = style.popupForeground == Color::white() ? Color::grey(0.15) : Color::grey(0.96);
    return SurfacePalette::make({ground ? *ground : fallback, style.popupForeground, style.accent, std::nullopt});
}

void dressPopup(QWidget& root, const ThemeStyle& style) { host::dressSurface(root, popupPalette(style)); }

}  // namespace tamsel
