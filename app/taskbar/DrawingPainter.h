#pragma once

#include <vector>

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include "app/taskbar/Drawing.h"
#include "app/taskbar/SymbolRegistry.h"
#include "app/taskbar/ThemeStyle.h"

class QPainter;

namespace tamsel {

class MaterialBackdrop;

// Turns drawings and background layers into pixels with QPainter. Everything it draws is
// decided by the pure views; it only maps values to Qt's.
namespace DrawingPainter {

QColor qColor(const Color& color);
QRectF qRect(const Rect& rect);
// A fill as a brush over `frame`: gradient points are fractions of the frame.
QBrush brush(const Fill& fill, const QRectF& frame);
// The outline of a shape item.
QPainterPath shapePath(const ShapeItem& shape);

// Paints a drawing with its top-left corner at the painter's origin.
void paint(QPainter& painter, const Drawing& drawing, SymbolRegistry& symbols);

// Paints background layers back to front, each filling `frame`. A material layer paints the
// backdrop behind the view, or the material's tint alone where no `backdrop` is given.
void paintLayers(QPainter& painter, const std::vector<BackgroundLayer>& layers, const QRectF& frame,
                 MaterialBackdrop* backdrop = nullptr);

}  // namespace DrawingPainter

}  // namespace tamsel
