#pragma once

#include <string>

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include "core/AppTile.h"
#include "platform/host/QtText.h"

namespace tamsel::host {

// The stand-in icon of an application, as the simulated Dock draws it: a rounded tile in the
// colour of its bundle's path with the first letter of its name.
inline void paintApplicationTile(QPainter& painter, const QRectF& frame, const std::string& path, const std::string& name) {
    QPainterPath shape;
    shape.addRoundedRect(frame, frame.width() * 0.22, frame.width() * 0.22);
    painter.fillPath(shape, QColor::fromHsv(AppTile::hue(path), AppTile::saturation, AppTile::value));
    const std::string letter = AppTile::letter(name);
    if (letter.empty()) return;
    painter.setFont(systemFont(frame.height() * 0.55, true));
    painter.setPen(Qt::white);
    painter.drawText(frame, Qt::AlignCenter, QString::fromStdString(letter));
}

}  // namespace tamsel::host
