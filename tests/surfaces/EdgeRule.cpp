/*
 * Checks a popup's outline against a picture of the screen, one side at a time. The popup's own
 * image is first reduced to a map of solid pixels; a solid pixel whose neighbour in a side's
 * direction is not solid is an edge pixel of that side. Four screen pixels across it decide
 * whether it reads. A side with too many that do not read becomes one finding, so a call returns
 * at most four.
 */
#include "tests/surfaces/EdgeRule.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include <QColor>

namespace tamsel::surfaces {

namespace {

constexpr int edgeSolidAlpha = 128;

struct EdgeSide {
    const char* name;
    QPoint out;  // one pixel outwards
};
constexpr std::array<EdgeSide, 4> edgeSideList = {{{"top", {0, -1}}, {"bottom", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}}};

}  // namespace

std::vector<Finding> edgeFindings(const std::string& name, const QImage& alone, QPoint at, const QImage& picture,
                                  const std::vector<QRect>& above) {
    const QImage shape = alone.convertToFormat(QImage::Format_ARGB32);
    const QImage screen = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<bool> solids(static_cast<size_t>(shape.width()) * static_cast<size_t>(shape.height()));
    for (int y = 0; y < shape.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < shape.width(); ++x)
            solids[static_cast<size_t>(y) * static_cast<size_t>(shape.width()) + static_cast<size_t>(x)] =
                qAlpha(row[x]) >= edgeSolidAlpha;
    }
    const auto inShape = [&](QPoint p) {
        // The bounds test must come first, as it guards the index. Positions outside the image
        // count as not solid, so a popup that fills its image still has edges along the border.
        return shape.rect().contains(p) &&
               solids[static_cast<size_t>(p.y()) * static_cast<size_t>(shape.width()) + static_cast<size_t>(p.x())];
    };
    const auto seen = [&](QPoint p) {
        return screen.rect().contains(p) &&
               std::none_of(above.begin(), above.end(), [&](const QRect& frame) { return frame.contains(p); });
    };
    std::vector<Finding> findings;
    for (const EdgeSide& side : edgeSideList) {
        long edge = 0, blended = 0;
        for (int y = 0; y < shape.height(); ++y)
            for (int x = 0; x < shape.width(); ++x) {
                const QPoint p(x, y);
                if (!inShape(p) || inShape(p + side.out)) continue;
                // Across the edge: a pixel in from the outermost one, the outermost one, and two beyond.
                std::array<QColor, 4> across;
                bool visible = true;
                for (int k = -1; k <= 2 && visible; ++k) {
                    // For the top side with `at` (100, 50) and p (10, 0), k from -1 to 2 samples y
                    // 51, 50, 49 and 48, stored as across[0] to across[3].
                    const QPoint q = at + p + side.out * k;
                    visible = seen(q);
                    if (visible) across[static_cast<size_t>(k + 1)] = QColor(screen.pixel(q));
                }
                // Skipped before the count, so the allowed share is of the edge pixels that can be
                // seen.
                if (!visible) continue;
                ++edge;
                const auto apart = [&](size_t a, size_t b) { return contrastRatio(across[a], across[b]) >= edgeContrast; };
                // The popup (its outermost pixel, or the one in from a border of its own) against
                // what lies beyond a hairline; a line outside against both; a border against both.
                const bool reads = apart(1, 3) || apart(0, 3) || (apart(2, 1) && apart(2, 3)) || (apart(1, 0) && apart(1, 2));
                if (!reads) ++blended;

            }
        // Of 200 edge pixels 8 may blend in; the ninth makes the finding. A side with none visible
        // gives nothing.
        if (edge > 0 && static_cast<double>(blended) > edgeBlendAllowed * static_cast<double>(edge)) {
            char figure[96];
            std::snprintf(figure, sizeof figure, "%s: %ld of %ld px blend in", side.name, blended, edge);
            findings.push_back({edgeKind, name, figure});
        }
    }
    return findings;
}

}  // namespace tamsel::surfaces
