/*
 * Sizes another application's menu-bar picture to the bar and centres it on a hover background, in
 * a frame at least 10 pt wider than the picture.
 */
#include "app/taskbar/TrayExtraView.h"

#include <algorithm>

#include "app/taskbar/IconButtonView.h"

namespace tamsel {

Size TrayExtraView::iconSize() const {
    const double h = std::min(metrics.iconSize * 0.62, 18.0);
    double w = h;
    const auto* bitmap = std::get_if<std::shared_ptr<const platform::CapturedImage>>(&image);
    // The height check prevents a division by zero. At h = 18 a 44x22 capture becomes 36 wide; a
    // 200x20 one would be 180, is capped at 64 and so is drawn squeezed.
    if (bitmap && *bitmap && (*bitmap)->height > 0)
        w = std::max(h * (static_cast<double>((*bitmap)->width) / (*bitmap)->height), h);
    return {std::min(w, 64.0), h};
}

Drawing TrayExtraView::drawing() const {
    const Size icon = iconSize();
    const Rect frame(0, 0, std::max(icon.width + 10, metrics.buttonWidth * 0.6), metrics.barHeight - 4);
    return {frame.size,
            1,
            {trayHoverBackground(style, frame, hovered),
             // Stretched to exactly the icon size; the foreground colours template pictures only.
             ImageItem{centered(icon, frame), image, isTemplate, style.foreground, 1, 1}},
            {}};
}

}  // namespace tamsel
