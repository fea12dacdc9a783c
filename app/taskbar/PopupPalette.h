#pragma once

#include "app/taskbar/ThemeStyle.h"
#include "core/SurfacePalette.h"

class QWidget;

namespace tamsel {

// The palette of a popup in a theme style: its opaque ground (the one it shows with Reduce
// Transparency), its `popupForeground` and the theme's accent. The windowsXP popups are light,
// like the light windows11 ones; every other popup is dark.
SurfacePalette popupPalette(const ThemeStyle& style);

// Gives a popup's root widget, and every Qt widget inside it, the palette of its style.
void dressPopup(QWidget& root, const ThemeStyle& style);

}  // namespace tamsel
