/*
 * Builds a style sheet from the theme's popup text colour and sets it on an area's vertical scroll
 * bar, leaving a rounded or square handle without track or arrows.
 */
#include "app/start/views/ThinScrollBar.h"

#include <algorithm>
#include <cmath>

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QString>

namespace tamsel::ThinScrollBar {

namespace {

// Channels from 0 to 1 become 0 to 255, clamped first; an opaque colour at 0.35 gets alpha 89.
QString rgba(const Color& c, double opacity) {
    const auto level = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return QString("rgba(%1, %2, %3, %4)")
        .arg(level(c.red))
        .arg(level(c.green))
        .arg(level(c.blue))
        .arg(level(c.opacity * opacity));
}

}  // namespace

void dress(QAbstractScrollArea& area, const ThemeStyle& style) {
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Centres the handle: (10 - 6) / 2 leaves 2 pixels on each side.
    const int margin = (width - handleWidth) / 2;
    // windows10 has square corners everywhere.
    const int radius = style.theme == TaskbarTheme::windows10 ? 0 : handleWidth / 2;
    const QString sheet =
        QString("QScrollBar:vertical { background: transparent; border: none; width: %1px; margin: 0px; }"
                "QScrollBar::handle:vertical { background: %2; border: none; border-radius: %3px; min-height: 28px;"
                " margin: %4px; }"
                "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %5; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; border: none;"
                " background: transparent; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(width)
            .arg(rgba(style.popupForeground, 0.35))
            .arg(radius)
            .arg(margin)
            .arg(rgba(style.popupForeground, 0.55));
    // Set on the bar alone, so the area's contents don't inherit it. The colours are fixed as text
    // here; another style needs another call.
    area.verticalScrollBar()->setStyleSheet(sheet);
}

}  // namespace tamsel::ThinScrollBar
