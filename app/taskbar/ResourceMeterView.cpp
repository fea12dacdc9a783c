#include "app/taskbar/ResourceMeterView.h"

#include <algorithm>
#include <cmath>

#include "app/taskbar/IconButtonView.h"

namespace tamsel {

Drawing ResourceMeterView::drawing() const {
    const double barWidth = 5, gap = 3, height = metrics.iconSize * 0.8;
    const Rect frame(0, 0, vertical ? metrics.buttonWidth * 0.8 : 2 * barWidth + gap + 12, metrics.barHeight - 4);
    Drawing result{frame.size, 1, {trayHoverBackground(style, frame, hovered)}, {}};
    const double left = (frame.width() - (2 * barWidth + gap)) / 2, top = (frame.height() - height) / 2;
    const Color colors[] = {style.accent, Color::rgb(0.55, 0.35, 0.85)};
    const std::optional<double> levels[] = {cpu, memory};
    for (int i = 0; i < 2; ++i) {
        const Rect track(left + i * (barWidth + gap), top, barWidth, height);
        result.items.push_back(
            ShapeItem{track, ShapeKind::rectangle, 0, Fill{style.foreground.withOpacity(0.15)}, std::nullopt, 0});
        if (!levels[i]) continue;
        const double level = std::isfinite(*levels[i]) ? std::clamp(*levels[i], 0.0, 1.0) : 0;
        const double filled = height * level;
        result.items.push_back(ShapeItem{Rect(track.minX(), track.maxY() - filled, barWidth, filled), ShapeKind::rectangle,
                                         0, Fill{colors[i]}, std::nullopt, 0});
    }
    return result;
}

}  // namespace tamsel
