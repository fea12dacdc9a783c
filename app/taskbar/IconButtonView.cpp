/*
 * Builds a button of the tray as two items in one frame, the symbol over its hover background.
 */
#include "app/taskbar/IconButtonView.h"

namespace tamsel {

ShapeItem trayHoverBackground(const ThemeStyle& style, const Rect& frame, bool hovered) {
    return {frame, ShapeKind::roundedRectangle, style.buttonCornerRadius, Fill{hovered ? style.hoverFill : Color::clear()}, {}, 0};
}

Drawing IconButtonView::drawing() const {
    // A button width of 40 and a bar height of 48 give 32 by 44.
    const Rect frame(0, 0, metrics.buttonWidth * 0.8, metrics.barHeight - 4);
    return {frame.size,
            1,
            {trayHoverBackground(style, frame, hovered),
             SymbolItem{frame, systemName, FontSpec{metrics.iconSize * 0.6}, tint.value_or(style.foreground)}},
            {}};
}

}  // namespace tamsel
