/*
 * Applies arrow presses and pointer movements to a window frame, either moving it whole or pushing
 * its edges. While sizing, each axis has at most one chosen edge, picked by an arrow press or a
 * large enough pointer movement and kept from then on. resize() moves that edge and holds the
 * minimum size, and pointerAnchor() reads the same edges to place the pointer.
 */
#include "core/WindowAdjustment.h"

#include <algorithm>
#include <cmath>

namespace tamsel {

Point WindowAdjustment::pointerAnchor() const {
    if (mode == Mode::move) return {frame.midX(), frame.minY() + moveAnchorDrop};
    const double x = horizontalEdge == Edge::right  ? frame.maxX()
                     : horizontalEdge == Edge::left ? frame.minX()
                                                    : frame.midX();
    const double y = verticalEdge == Edge::bottom ? frame.maxY() : verticalEdge == Edge::top ? frame.minY() : frame.midY();
    return {x, y};
}

bool WindowAdjustment::step(ArrowKey arrow, bool fine) {
    const double amount = fine ? fineStep : coarseStep;
    double dx = 0, dy = 0;
    switch (arrow) {
        case ArrowKey::left: dx = -amount; break;
        case ArrowKey::right: dx = amount; break;
        case ArrowKey::up: dy = -amount; break;
        case ArrowKey::down: dy = amount; break;
    }
    if (mode == Mode::move) {
        frame.origin.x += dx;
        frame.origin.y += dy;
        return true;
    }
    // An arrow sets only one of dx and dy, so a zero dx here means a vertical press.
    if (dx != 0) {
        if (!horizontalEdge)
            horizontalEdge = dx < 0 ? Edge::left : Edge::right;
        else
            resize(*horizontalEdge, dx);
    } else {
        if (!verticalEdge)
            verticalEdge = dy < 0 ? Edge::top : Edge::bottom;
        else
            resize(*verticalEdge, dy);
    }
    return true;
}

void WindowAdjustment::pointerMoved(double dx, double dy) {
    if (mode == Mode::move) {
        frame.origin.x += dx;
        frame.origin.y += dy;
        return;
    }
    // Unlike an arrow press, the movement that chooses an edge also resizes by it: dx = 5 picks
    // the right edge and widens by 5, while dx = 1 with no edge chosen yet is dropped.
    if (!horizontalEdge && std::abs(dx) >= edgeChoiceThreshold) horizontalEdge = dx < 0 ? Edge::left : Edge::right;
    if (!verticalEdge && std::abs(dy) >= edgeChoiceThreshold) verticalEdge = dy < 0 ? Edge::top : Edge::bottom;
    if (horizontalEdge && dx != 0) resize(*horizontalEdge, dx);
    if (verticalEdge && dy != 0) resize(*verticalEdge, dy);
}

void WindowAdjustment::resize(Edge edge, double by) {
    switch (edge) {
        case Edge::right: frame.size.width = std::max(minimumSize.width, frame.size.width + by); break;
        case Edge::left: {
            const double maxX = frame.maxX();
            // The right edge stays put: x 100, width 150 and a push of 50 give maxX 250 and minX
            // min(150, 130) = 130, so the width stops at 120.
            const double minX = std::min(frame.minX() + by, maxX - minimumSize.width);
            frame.origin.x = minX;
            frame.size.width = maxX - minX;
            break;
        }
        case Edge::bottom: frame.size.height = std::max(minimumSize.height, frame.size.height + by); break;
        case Edge::top: {
            const double maxY = frame.maxY();
            const double minY = std::min(frame.minY() + by, maxY - minimumSize.height);
            frame.origin.y = minY;
            frame.size.height = maxY - minY;
            break;
        }
    }
}

}  // namespace tamsel
