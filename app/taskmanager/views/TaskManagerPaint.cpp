/*
 * Turns a look's colours and font requests into Qt values and paints the history graph and the
 * per-core processor bars. PerformanceContent works out the grid, points and bar heights, so the
 * code here only picks colours and draws. Neither painting method keeps anything between calls.
 */
#include "app/taskmanager/views/TaskManagerPaint.h"

#include "app/taskmanager/PerformanceContent.h"

#include <QPainter>
#include <QPainterPath>

#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/QtMeasure.h"

namespace tamsel {

namespace {

constexpr double processorBarWidth = 10;
constexpr double processorBarSpacing = 3;
constexpr double processorColumn = 36;

}  // namespace

QColor TaskManagerPaint::color(const TaskManagerColor& c) const {
    // A look that fixes its own scheme wins over the system's; only a look without one follows the
    // appearance.
    return DrawingPainter::qColor(c.resolved(appearance_, look_.scheme.value_or(appearance_.colorScheme())));
}

QColor TaskManagerPaint::color(const Color& c) { return DrawingPainter::qColor(c); }

QFont TaskManagerPaint::font(double size, bool semibold, bool bold) {
    FontSpec spec;
    spec.size = size;
    // Bold wins when both flags are set.
    spec.weight = bold ? FontSpec::Weight::bold : semibold ? FontSpec::Weight::semibold : FontSpec::Weight::regular;
    return QtMeasure::systemFont(spec);
}

void TaskManagerPaint::sparkline(QPainter& painter, const QRectF& frame, const std::vector<double>& values,
                                 double maximum, bool grid, int capacity) const {
    painter.save();
    painter.setClipRect(frame);
    painter.translate(frame.topLeft());
    const double w = frame.width(), h = frame.height();
    painter.fillRect(QRectF(0, 0, w, h), color(look_.graphBackground));
    const auto lines = PerformanceContent::sparklineGrid(look_, grid, w, h);
    // A look without a grid colour gets no grid lines, whatever `grid` asks for.
    if (look_.graphGrid) {
        painter.setPen(QPen(color(*look_.graphGrid), 0.5));
        for (double y : lines.rows) painter.drawLine(QPointF(0, y), QPointF(w, y));
        for (double x : lines.columns) painter.drawLine(QPointF(x, 0), QPointF(x, h));
    }
    const auto points = PerformanceContent::sparklinePoints(values, maximum, capacity, w, h);
    // One point makes no line, so so short a history shows just the background, grid and outline.
    if (points.size() >= 2) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath line;
        line.moveTo(points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i) line.lineTo(points[i].x, points[i].y);
        QPainterPath area;
        // The filled area follows the line and drops to the bottom edge at both ends. The line is
        // stroked after it, so it stays on top.
        area.moveTo(points.front().x, h);
        for (const auto& p : points) area.lineTo(p.x, p.y);
        area.lineTo(points.back().x, h);
        area.closeSubpath();
        painter.fillPath(area, color(look_.graphFill));
        painter.strokePath(line, QPen(color(look_.graphLine), 1.5));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.setPen(QPen(color(PerformanceContent::sparklineOutline(look_)), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide straddles its path, so the half-pixel inset keeps the outline inside the clip:
    // in a frame 100 wide it runs from 0.5 to 99.5.
    painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    painter.restore();
}

double TaskManagerPaint::processorBars(QPainter& painter, QPointF bottomLeft, const std::vector<double>& perCore) const {
    const auto heights = PerformanceContent::processorBarHeights(perCore);
    QColor bar = color(look_.graphLine);
    bar.setAlphaF(bar.alphaF() * 0.8);
    double x = bottomLeft.x();
    for (double height : heights) {
        painter.fillRect(QRectF(x, bottomLeft.y() - processorColumn, processorBarWidth, processorColumn),
                         color(look_.graphBackground));
        painter.fillRect(QRectF(x, bottomLeft.y() - height, processorBarWidth, height), bar);
        x += processorBarWidth + processorBarSpacing;
    }
    // The loop adds a spacing after the last bar too, which is taken off here: four bars give 4 *
    // 13 - 3 = 49. Without the empty case the result would be -3.
    return heights.empty() ? 0 : x - processorBarSpacing - bottomLeft.x();
}

}  // namespace tamsel
