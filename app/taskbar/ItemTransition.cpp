/*
 * Computes a button's frame, opacity and scale for one animation step, from its geometry and a
 * progress held to 0 to 1, with no state kept between calls.
 */
#include "app/taskbar/ItemTransition.h"

#include <algorithm>

namespace tamsel::ItemTransition {

namespace {

double clamped(double progress) { return std::clamp(progress, 0.0, 1.0); }

}  // namespace

ItemPlacement inserted(const Rect& frame, TaskbarEdge edge, double progress) {
    // The share of the way still to go: at progress 0.25 on a bottom bar, a 40-point-high frame
    // sits 30 points lower, and at 1 it rests exactly on `frame`.
    const double left = 1 - clamped(progress);
    double dx = 0, dy = 0;
    switch (edge) {
        case TaskbarEdge::bottom: dy = frame.height() * left; break;
        case TaskbarEdge::top: dy = -frame.height() * left; break;
        case TaskbarEdge::left: dx = -frame.width() * left; break;
        case TaskbarEdge::right: dx = frame.width() * left; break;
    }
    return {Rect(frame.minX() + dx, frame.minY() + dy, frame.width(), frame.height()), clamped(progress), 1};
}

ItemPlacement removed(const Rect& frame, double progress) {
    const double p = clamped(progress);
    // Half way through, opacity is 0.5 and scale 0.7.
    return {frame, 1 - p, 1 - 0.6 * p};
}

ItemPlacement moved(const Rect& from, const Rect& to, double progress) {
    const double p = clamped(progress);
    auto mix = [p](double a, double b) { return a + (b - a) * p; };
    return {Rect(mix(from.minX(), to.minX()), mix(from.minY(), to.minY()), mix(from.width(), to.width()),
                 mix(from.height(), to.height())),
            1, 1};
}

}  // namespace tamsel::ItemTransition
