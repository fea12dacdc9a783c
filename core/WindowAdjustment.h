#pragma once

#include <optional>

#include "core/Geometry.h"

namespace tamsel {

enum class ArrowKey { left, right, up, down };

// A keyboard move or resize of a window under way: the frame it started from, the frame so
// far and, when sizing, the edges the arrows and the pointer push. Top-left-origin
// coordinates: minY is the top edge.
struct WindowAdjustment {
    enum class Mode { move, size };
    enum class Edge { left, right, top, bottom };

    static constexpr double coarseStep = 10;
    static constexpr double fineStep = 1;
    static constexpr Size minimumSize{120, 60};
    // The pointer of a move sits this far below the window's top.
    static constexpr double moveAnchorDrop = 14;
    // A pointer movement below this chooses no edge.
    static constexpr double edgeChoiceThreshold = 2;

    Mode mode = Mode::move;
    Rect original;
    Rect frame;
    std::optional<Edge> horizontalEdge;  // left or right
    std::optional<Edge> verticalEdge;    // top or bottom

    WindowAdjustment(Mode mode, const Rect& frame) : mode(mode), original(frame), frame(frame) {}

    // Where the pointer goes: the top middle of a move, the chosen edges (or the middle) of a size.
    Point pointerAnchor() const;
    // One arrow press (1 pt when fine, else 10); a first press while sizing only chooses its
    // edge. Always true.
    bool step(ArrowKey arrow, bool fine);
    void pointerMoved(double dx, double dy);
    // Moves one edge, keeping the opposite one and the minimum size.
    void resize(Edge edge, double by);

    friend bool operator==(const WindowAdjustment&, const WindowAdjustment&) = default;
};

}  // namespace tamsel
