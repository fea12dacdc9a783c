#pragma once

#include <vector>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/ThemeStyle.h"

class QPainter;

namespace tamsel {

class MaterialBackdrop;

// Paints a floating panel's root: its background layers clipped to the rounded outline, then its
// content. The window list keeps its content (cards and their shadows) outside the clip.
// `backdrop` paints the material layers.
void paintRoundedPanel(QPainter& painter, Size size, double cornerRadius,
                       const std::vector<BackgroundLayer>& background, const Drawing& content,
                       bool clipContent, MaterialBackdrop* backdrop);

}  // namespace tamsel
