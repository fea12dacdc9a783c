/*
 * Computes one frame per window to fill or cascade over an area. frames() turns away empty input
 * and hands over to cascade() or lines(), which rely on a count of at least one and on positive
 * sides. cascade() works in points, while lines() works in fractions of the area that
 * NormalizedRect turns into frames.
 */
#include "core/WindowArrangement.h"

#include <algorithm>
#include <cmath>

#include "core/NormalizedRect.h"

namespace tamsel {

namespace {

constexpr double cascadeStep = 28;

std::vector<Rect> cascade(int count, const Rect& area) {
    // A cycle longer than the window count never wraps, so the count bounds the steps.
    const double whole = std::floor(std::min(area.width(), area.height()) * 0.3 / cascadeStep);
    // The comparison is made on the double, so only values below count are cast to int. For ten
    // windows in 1000 by 800, 800 * 0.3 / 28 is 8.57, which gives 8 steps and a cycle of 9: the
    // deepest offset, 224, stays within the 240 that the 70% size leaves free, and the tenth
    // window starts at the corner again.
    const int steps = whole >= count ? count : std::max(1, static_cast<int>(whole));
    const int cycle = steps + 1;
    const Size size{std::round(area.width() * 0.7), std::round(area.height() * 0.7)};
    std::vector<Rect> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double offset = (i % cycle) * cascadeStep;
        result.push_back({{area.minX() + offset, area.minY() + offset}, size});
    }
    return result;
}

// Windows in lines: rows side by side, columns when stacked. Up to three windows share one
// line; more make a near-square grid whose last line takes the rest.
std::vector<Rect> lines(bool rows, int count, const Rect& area) {
    int perLine = count;
    if (count >= 4) {
        // The loops below settle on the smallest perLine whose square is at least count, whatever
        // rounding sqrt did. Squares are long long because they can pass the range of int.
        perLine = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const auto square = [](long long v) { return v * v; };
        while (square(perLine) < count) ++perLine;
        while (square(perLine - 1) >= count) --perLine;
    }
    const int lineCount = (count + perLine - 1) / perLine;
    std::vector<Rect> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int line = i / perLine;
        const int position = i - line * perLine;
        // Five windows give perLine 3 and two lines, of three and two; the last two split their
        // line in halves, so no gap is left.
        const int inLine = line == lineCount - 1 ? count - (lineCount - 1) * perLine : perLine;
        const double across = static_cast<double>(line) / lineCount;
        const double along = static_cast<double>(position) / inLine;
        const NormalizedRect r = rows ? NormalizedRect{along, across, 1.0 / inLine, 1.0 / lineCount}
                                      : NormalizedRect{across, along, 1.0 / lineCount, 1.0 / inLine};
        result.push_back(r.frame(area));
    }
    return result;
}

}  // namespace

std::string_view toString(WindowArrangement arrangement) {
    switch (arrangement) {
        case WindowArrangement::cascade: return "cascade";
        case WindowArrangement::sideBySide: return "sideBySide";
        case WindowArrangement::stacked: return "stacked";
    }
    return {};
}

template <> std::span<const WindowArrangement> allCases<WindowArrangement>() {
    static constexpr WindowArrangement cases[] = {WindowArrangement::cascade, WindowArrangement::sideBySide,
                                                  WindowArrangement::stacked};
    return cases;
}

std::vector<Rect> frames(WindowArrangement arrangement, int count, const Rect& area) {
    // The negated comparisons make a NaN side count as empty too.
    if (count < 1 || !(area.width() > 0) || !(area.height() > 0)) return {};
    switch (arrangement) {
        case WindowArrangement::cascade: return cascade(count, area);
        case WindowArrangement::sideBySide: return lines(true, count, area);
        case WindowArrangement::stacked: return lines(false, count, area);
    }
    return {};
}

}  // namespace tamsel
