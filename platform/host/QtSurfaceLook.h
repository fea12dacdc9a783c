#pragma once

#include "core/SurfacePalette.h"
#include "platform/Appearance.h"

#include <QPalette>

class QWidget;

namespace tamsel::host {

// A colour as Qt takes it, each component kept within 0 to 1.
QColor qColor(const Color& color);

// Qt's palette of a surface: the same colours whether or not the surface's window is active,
// dimmed text in the disabled group.
QPalette qPalette(const SurfacePalette& palette);

// Gives a surface's root widget, and with it every Qt widget inside, the palette of its look,
// drawn in the surfaces' style. Called where the surface is built and again whenever its look
// changes.
void dressSurface(QWidget& root, const SurfacePalette& palette);

// The palette of the system's own windows in a scheme: its window, label, field and accent
// colours; fixed stand-ins where no appearance is given.
SurfacePalette systemPalette(const platform::Appearance* appearance, platform::ColorScheme scheme);

// Makes the surfaces' style (Fusion with the Mac's push buttons and scrollers, `SurfaceStyle`)
// the application's one style: it draws every control from the palette, so the surfaces'
// palettes reach scroll bars, buttons and check boxes alike. Called at start; dressing a surface
// makes sure of it too.
void useSurfaceStyle();

}  // namespace tamsel::host
