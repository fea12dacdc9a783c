#pragma once

#include <string>
#include <vector>

#include "app/taskmanager/TaskManagerLook.h"
#include "platform/Appearance.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace tamsel {

// What the Task Manager's views share when they paint: a look's colours in the scheme in
// force, the system font and the sparkline.
class TaskManagerPaint {
public:
    TaskManagerPaint(const TaskManagerLook& look, const platform::Appearance& appearance)
        : look_(look), appearance_(appearance) {}

    QColor color(const TaskManagerColor& color) const;
    static QColor color(const Color& color);
    static QFont font(double size, bool semibold = false, bool bold = false);
    static QString text(const std::string& text) { return QString::fromStdString(text); }

    // A history graph in `frame`.
    void sparkline(QPainter& painter, const QRectF& frame, const std::vector<double>& values, double maximum,
                   bool grid, int capacity) const;
    // The processor bars from the bottom-left corner `origin`; the width they take.
    double processorBars(QPainter& painter, QPointF bottomLeft, const std::vector<double>& perCore) const;

private:
    const TaskManagerLook& look_;
    const platform::Appearance& appearance_;
};

}  // namespace tamsel
