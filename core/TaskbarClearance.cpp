/*
 * Works out the area a taskbar leaves free, and the frame that brings a window at the taskbar's
 * edge clear of it. fittedFrame gets the free area from availableFrame, checks that the window
 * lies along that edge and reaches into the band, then prefers shrinking it to shifting it. An
 * empty result means there is nothing to change or no frame that fits. Y grows downwards here, so
 * the top edge is minY.
 */
#include "core/TaskbarClearance.h"

#include <algorithm>
#include <cmath>

#include "core/ScreenGeometry.h"

namespace tamsel::TaskbarClearance {

Rect availableFrame(const Rect& visible, const std::optional<Rect>& screen, TaskbarEdge edge, double thickness) {
    const Rect& v = visible;
    // Without a screen the band is taken to lie wholly inside the visible frame. Top and left also
    // move the origin, since the space is lost at that side.
    if (!screen) {
        const double height = std::max(0.0, v.height() - thickness);
        const double width = std::max(0.0, v.width() - thickness);
        switch (edge) {
            case TaskbarEdge::bottom: return {v.minX(), v.minY(), v.width(), height};
            case TaskbarEdge::top: return {v.minX(), v.minY() + thickness, v.width(), height};
            case TaskbarEdge::right: return {v.minX(), v.minY(), width, v.height()};
            case TaskbarEdge::left: return {v.minX() + thickness, v.minY(), width, v.height()};
        }
        return v;
    }
    const Rect band = ScreenGeometry::taskbarFrame(edge, thickness, *screen, v);
    switch (edge) {
        case TaskbarEdge::bottom:
            // Only the part of the band that reaches into the visible frame is taken off. For a
            // visible frame from 0 to 800, a band starting at 780 leaves 780, and one starting at
            // 820 leaves the full 800.
            return {v.minX(), v.minY(), v.width(), std::max(0.0, std::min(band.minY(), v.maxY()) - v.minY())};
        case TaskbarEdge::top: {
            const double top = std::max(v.minY(), band.maxY());
            return {v.minX(), top, v.width(), std::max(0.0, v.maxY() - top)};
        }
        case TaskbarEdge::left: {
            const double left = std::max(v.minX(), band.maxX());
            return {left, v.minY(), std::max(0.0, v.maxX() - left), v.height()};
        }
        case TaskbarEdge::right:
            return {v.minX(), v.minY(), std::max(0.0, std::min(band.minX(), v.maxX()) - v.minX()), v.height()};
    }
    return v;
}

std::optional<Rect> fittedFrame(const Rect& window, const Rect& visible, const std::optional<Rect>& screen,
                                TaskbarEdge edge, double thickness, double minimumSize, double tolerance) {
    const Rect& w = window;
    const Rect& v = visible;
    // The negated comparisons also turn away NaN, which a plain `<= 0` would let through.
    if (!(thickness > 0) || !(w.width() > 0) || !(w.height() > 0)) return std::nullopt;
    // The window must reach more than one unit past both side edges of the visible frame, so one
    // that merely touches it from beside is left alone.
    if (!(w.maxX() > v.minX() + 1) || !(w.minX() < v.maxX() - 1)) return std::nullopt;

    const Rect c = availableFrame(v, screen, edge, thickness);
    // Half a point into the band is rounding noise, not overlap.
    constexpr double slack = 0.5;
    switch (edge) {
        case TaskbarEdge::bottom: {
            // The window has to end near the visible frame's edge, not the free area's; one that
            // already stops at the band fails the second test.
            if (std::abs(w.maxY() - v.maxY()) > tolerance || !(w.maxY() > c.maxY() + slack)) return std::nullopt;
            const double height = c.maxY() - w.minY();
            // With the free area ending at 760 and a minimum of 200, a window from 100 to 800
            // shrinks to 660 high. One from 700 to 800 would keep only 60, so it moves up to 660
            // at its full height of 100.
            if (height >= minimumSize) return Rect{w.minX(), w.minY(), w.width(), height};
            const double y = c.maxY() - w.height();
            // Shifting is allowed only if the whole window still fits below the free area's start.
            if (c.minY() <= y) return Rect{w.minX(), y, w.width(), w.height()};
            return std::nullopt;
        }
        case TaskbarEdge::top: {
            if (std::abs(w.minY() - v.minY()) > tolerance || !(w.minY() < c.minY() - slack)) return std::nullopt;
            // Here the bottom edge stays fixed and the top edge moves down to the free area.
            const double height = w.maxY() - c.minY();
            if (height >= minimumSize) return Rect{w.minX(), c.minY(), w.width(), height};
            if (c.minY() + w.height() <= c.maxY()) return Rect{w.minX(), c.minY(), w.width(), w.height()};
            return std::nullopt;
        }
        // The bottom case turned sideways: the left edge holds while the width shrinks, and a
        // shift goes left.
        case TaskbarEdge::right: {
            if (std::abs(w.maxX() - v.maxX()) > tolerance || !(w.maxX() > c.maxX() + slack)) return std::nullopt;
            const double width = c.maxX() - w.minX();
            if (width >= minimumSize) return Rect{w.minX(), w.minY(), width, w.height()};
            const double x = c.maxX() - w.width();
            if (c.minX() <= x) return Rect{x, w.minY(), w.width(), w.height()};
            return std::nullopt;
        }
        // The top case turned sideways, with the right edge held while shrinking.
        case TaskbarEdge::left: {
            if (std::abs(w.minX() - v.minX()) > tolerance || !(w.minX() < c.minX() - slack)) return std::nullopt;
            const double width = w.maxX() - c.minX();
            if (width >= minimumSize) return Rect{c.minX(), w.minY(), width, w.height()};
            if (c.minX() + w.width() <= c.maxX()) return Rect{c.minX(), w.minY(), w.width(), w.height()};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace tamsel::TaskbarClearance
