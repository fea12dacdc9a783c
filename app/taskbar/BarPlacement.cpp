/*
 * Computes where a bar stands when shown, pushed or hidden, and decides from the pointer whether
 * it should appear or stay. The shown band is built in top-left coordinates and then flipped; the
 * other rules work on the flipped result, where y grows upwards. Nothing is stored here, so
 * callers pass in the current band and push.
 */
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
    // Moves by the thickness less the strip: a bottom bar 48 high moves down 46 and leaves 2 on
    // the screen.
    switch (edge) {
        case TaskbarEdge::bottom: return shown.offsetBy(0, -(shown.height() - hiddenStrip));
        case TaskbarEdge::top: return shown.offsetBy(0, shown.height() - hiddenStrip);
        case TaskbarEdge::left: return shown.offsetBy(-(shown.width() - hiddenStrip), 0);
        case TaskbarEdge::right: return shown.offsetBy(shown.width() - hiddenStrip, 0);
    }
    return shown;
}

bool revealsHiddenBar(TaskbarEdge edge, const Rect& shown, const Rect& screen, Point pointer) {
    const bool alongScreen = screen.minX() <= pointer.x && pointer.x <= screen.maxX();
    const bool alongBand = shown.minY() <= pointer.y && pointer.y <= shown.maxY();
    // Each test is open towards the outside, so a pointer at or beyond the screen's edge still
    // counts.
    switch (edge) {
        case TaskbarEdge::bottom: return pointer.y <= shown.minY() + revealDistance && alongScreen;
        case TaskbarEdge::top: return pointer.y >= shown.maxY() - revealDistance && alongScreen;
        case TaskbarEdge::left: return pointer.x <= shown.minX() + revealDistance && alongBand;
        case TaskbarEdge::right: return pointer.x >= shown.maxX() - revealDistance && alongBand;
    }
    return false;
}

bool keepsShownBar(TaskbarEdge edge, const Rect& shown, Point pointer) {
    // Negative insets enlarge the band, and only across its thickness; its ends stay where they
    // are.
    const Rect grown = isVertical(edge) ? shown.insetBy(-keepShownMargin, 0) : shown.insetBy(0, -keepShownMargin);
    return grown.contains(pointer);
}

std::optional<double> nextPush(TaskbarEdge edge, double given, double current) {
    // Other edges want a push of 0, so a push left from a top bar is released once the bar moves
    // elsewhere.
    const double effective = edge == TaskbarEdge::top && given > 0 ? given : 0;
    // With 24 stored, 24.5 is ignored and 24.6 is taken, which keeps tiny changes from moving the
    // bar.
    if (!(std::abs(effective - current) > pushHysteresis)) return std::nullopt;
    return effective;
}

Rect screenFrame(const Rect& reported, const Rect& panelFrame) {
    // The reported bottom edge becomes the lower y: in a panel spanning y 0 to 48, a part from 4
    // to 40 down starts at 48 - 40 = 8.
    return {panelFrame.minX() + reported.minX(), panelFrame.maxY() - reported.maxY(), reported.width(),
            reported.height()};
}

}  // namespace tamsel::BarPlacement
