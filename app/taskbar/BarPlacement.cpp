#include "app/taskbar/BarPlacement.h"

#include <cmath>

#include "core/ScreenGeometry.h"

namespace tamsel::BarPlacement {

double primaryHeight(const std::vector<platform::Screen>& screens) {
    return screens.empty() ? 0 : screens.front().frame.height();
}

TaskbarMetrics metrics(const TaskbarSettings& settings) { return TaskbarMetrics(settings.theme, settings.size); }

Rect barFrame(const TaskbarSettings& settings, const DisplayArea& area, double primaryHeight) {
    const double thickness = metrics(settings).thickness(settings.edge);
    const Rect band = ScreenGeometry::taskbarFrame(settings.edge, thickness, area.frame, area.visibleFrame);
    return ScreenGeometry::flip(band, primaryHeight);
}

Rect pushedFrame(const Rect& band, TaskbarEdge edge, double push) {
    return edge == TaskbarEdge::top ? band.offsetBy(0, -push) : band;
}

Rect hiddenFrame(const Rect& shown, TaskbarEdge edge) {
    switch (edge) {
        case TaskbarEdge::bottom: return shown.offsetBy(0, -(shown.height() - hiddenStrip));
        case TaskbarEdge::top: return shown.offsetBy(0, shown.height() - hiddenStrip);
        case TaskbarEdge::left: return shown.offsetBy(-(shown.width() - hiddenStrip), 0);
        case TaskbarEdge::right: return shown.offsetBy(shown.width() - hiddenStrip, 0);
    }
    return shown;
}

std::optional<double> nextPush(TaskbarEdge edge, double given, double current) {
    const double effective = edge == TaskbarEdge::top && given > 0 ? given : 0;
    if (!(std::abs(effective - current) > pushHysteresis)) return std::nullopt;
    return effective;
}

Rect screenFrame(const Rect& reported, const Rect& panelFrame) {
    return {panelFrame.minX() + reported.minX(), panelFrame.maxY() - reported.maxY(), reported.width(),
            reported.height()};
}

}  // namespace tamsel::BarPlacement
