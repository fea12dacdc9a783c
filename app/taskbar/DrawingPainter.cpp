/*
 * Maps the plain values of a drawing to QPainter calls. paint walks the items in list order and
 * hands each to the helper for its kind; shapes and symbols go through the same helpers whether
 * they stand in the drawing itself or in a layer, which first composes them on an image. Fills
 * become brushes laid over the item's frame, and outlines become painter paths. Changes made here
 * to the opacity, clip or transform of the caller's painter sit between save and restore, so one
 * item's state does not reach the next.
 */
#include "app/taskbar/DrawingPainter.h"
#include "platform/host/QtSurfaceLook.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>

#include "app/taskbar/MaterialBackdrop.h"
#include "app/taskbar/QtMeasure.h"
#include "app/taskbar/XPStartShape.h"
#include "core/AppTile.h"

namespace tamsel::DrawingPainter {

namespace {

template <class G>
void addStops(G& gradient, const std::vector<GradientStop>& stops) {
    // Qt ignores a stop outside 0 to 1, so a stop at 1.2 is moved to 1 instead of being lost;
    // there it replaces the colour of a stop already set at 1.
    for (const auto& stop : stops) gradient.setColorAt(std::clamp(stop.location, 0.0, 1.0), qColor(stop.color));
}

// The point (0.5, 1) in a frame at (10, 20) of size 40 by 30 gives (30, 50), the middle of the
// bottom edge.
QPointF at(const QRectF& frame, UnitPoint point) {
    return {frame.x() + point.x * frame.width(), frame.y() + point.y * frame.height()};
}

// Continuous corners are drawn as circular ones; at bar sizes the difference is below a pixel.
QPainterPath roundedRect(const QRectF& frame, double radius) {
    QPainterPath path;
    // The radius stops at half the shorter side: 12 in a frame of 40 by 16 becomes 8. A radius of
    // zero or less gives plain corners.
    const double r = std::min({radius, frame.width() / 2, frame.height() / 2});
    if (r <= 0)
        path.addRect(frame);
    else
        path.addRoundedRect(frame, r, r);
    return path;
}

QPainterPath xpStartPath(const Rect& rect) {
    QPainterPath path;
    for (const auto& element : XPStartShape::path(rect)) {
        switch (element.kind) {
        case PathElement::Kind::move: path.moveTo(element.point.x, element.point.y); break;
        case PathElement::Kind::line: path.lineTo(element.point.x, element.point.y); break;
        case PathElement::Kind::arc: {
            // arcTo takes the box around the full circle and draws a straight line from the
            // current point to the arc's start if the two differ. An arc from 180 to 270 is passed
            // as start -180 and sweep -90.
            const QRectF box(element.center.x - element.radius, element.center.y - element.radius, 2 * element.radius,
                             2 * element.radius);
            // Qt counts angles counter-clockwise on screen; the outline's run clockwise (y down).
            path.arcTo(box, -element.startAngle, -(element.endAngle - element.startAngle));
            break;
        }
        case PathElement::Kind::close: path.closeSubpath(); break;
        }
    }
    return path;
}

void paintShape(QPainter& painter, const ShapeItem& shape) {
    const QPainterPath path = shapePath(shape);
    const QRectF frame = qRect(shape.frame);
    // The fill goes first, so that the inner half of the stroke, which is centred on the outline,
    // lies over its edge.
    if (shape.fill) painter.fillPath(path, brush(brightened(*shape.fill, shape.brightness), frame));
    // Qt draws a pen of width 0 as a line one pixel wide, so a stroke without width has to be
    // skipped here.
    if (shape.stroke && shape.stroke->width > 0 && !shape.stroke->color.isClear()) {
        QPen pen(qColor(shape.stroke->color.brightened(shape.brightness)));
        pen.setWidthF(shape.stroke->width);
        painter.strokePath(path, pen);
    }
}

void paintText(QPainter& painter, const TextItem& item) {
    if (item.text.empty() || item.color.isClear()) return;
    const QRectF frame = qRect(item.frame);
    QString text = QString::fromStdString(item.text);
    QFont font = QtMeasure::systemFont(item.font);
    double width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > frame.width() && item.minimumScaleFactor < 1) {
        // A text 100 wide in a frame of 80 gets the factor 0.8. At 200 wide it would need 0.4,
        // which a minimum of 0.7 raises to 0.7, so the text can still be too long afterwards.
        const double factor = std::max(item.minimumScaleFactor, frame.width() / width);
        FontSpec smaller = item.font;
        smaller.size = item.font.size * factor;
        font = QtMeasure::systemFont(smaller);
        // Measured again with the smaller font, since the width decides below whether the text
        // must still be cut.
        width = QFontMetricsF(font).horizontalAdvance(text);
    }
    if (width > frame.width() && item.truncatesTail) {
        text = QFontMetricsF(font).elidedText(text, Qt::ElideRight, frame.width());
    }
    Qt::Alignment alignment = Qt::AlignVCenter;
    switch (item.alignment) {
    case TextAlignment::leading: alignment |= Qt::AlignLeft; break;
    case TextAlignment::center: alignment |= Qt::AlignHCenter; break;
    case TextAlignment::trailing: alignment |= Qt::AlignRight; break;
    }
    painter.setFont(font);
    // The shadow is the same line, already shrunk and cut, drawn at an offset before the text so
    // that the text covers it.
    if (item.shadow) {
        painter.setPen(qColor(item.shadow->color));
        painter.drawText(frame.translated(item.shadow->dx, item.shadow->dy), static_cast<int>(alignment), text);
    }
    painter.setPen(qColor(item.color));
    painter.drawText(frame, static_cast<int>(alignment), text);
}

// A file's icon on this machine, where bundles carry no artwork: a tile in a colour of its
// own with the first letter of the bundle's name.
void paintFileIcon(QPainter& painter, const QRectF& frame, const std::string& path) {
    // Only the last suffix is dropped: "My.Tool.app" gives "My.Tool". A path ending in a slash
    // gives an empty name, and the tile then stays without a letter.
    const std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    const QColor tile = QColor::fromHsv(AppTile::hue(path), AppTile::saturation, AppTile::value);
    painter.fillPath(roundedRect(frame, frame.width() * 0.22), tile);
    if (name.empty()) return;
    QFont font = QtMeasure::systemFont(FontSpec{frame.height() * 0.55, FontSpec::Weight::bold, false, false});
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(frame, Qt::AlignCenter, QString::fromStdString(AppTile::letter(name)));
}

void paintImage(QPainter& painter, const ImageItem& item, SymbolRegistry& symbols) {
    if (item.opacity <= 0 || item.frame.isEmpty()) return;
    const QRectF frame = qRect(item.frame);
    painter.save();
    // setOpacity replaces the painter's value, so the two are multiplied: an image at 0.4 in a
    // drawing at 0.5 is painted at 0.2.
    painter.setOpacity(painter.opacity() * item.opacity);
    if (item.scale != 1) {
        // The steps act on the picture in reverse order: its centre moves to the origin, it is
        // scaled there, and it moves back.
        painter.translate(frame.center());
        painter.scale(item.scale, item.scale);
        painter.translate(-frame.center());
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto* image = std::get_if<platform::Image>(&item.image)) {
        switch (image->kind) {
        case platform::Image::Kind::empty: break;
        case platform::Image::Kind::symbol: {
            // A symbol is drawn with a single brush, so one that is no template gets a fixed grey.
            const Color color = item.isTemplate ? item.tint : Color::grey(0.55);
            symbols.draw(painter, image->name, frame, FontSpec{frame.height() * 0.85}, QBrush(qColor(color)));
            break;
        }
        case platform::Image::Kind::fileIcon: paintFileIcon(painter, frame, image->name); break;
        }
    } else if (const auto& bitmap = std::get<std::shared_ptr<const platform::CapturedImage>>(item.image);
               bitmap && bitmap->width > 0 && bitmap->height > 0 &&
               bitmap->pixels.size() >= static_cast<size_t>(bitmap->width) * static_cast<size_t>(bitmap->height)) {
        // The QImage borrows the pixels without copying; the item's shared pointer keeps them
        // alive during the draw. The size check above keeps it from reading past their end: 20 by
        // 10 needs at least 200 entries. A null or too short bitmap draws nothing.
        QImage source(reinterpret_cast<const uchar*>(bitmap->pixels.data()), bitmap->width, bitmap->height,
                      bitmap->width * 4, QImage::Format_ARGB32);
        if (item.isTemplate) {
            // The picture's coverage, filled with the tint.
            QImage mask = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // The tint goes into the converted copy, so the captured pixels stay as they are.
            // SourceIn scales the tint by the alpha already there: a half transparent pixel
            // becomes half transparent tint.
            QPainter tint(&mask);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(mask.rect(), qColor(item.tint));
            tint.end();
            painter.drawImage(frame, mask);
        } else {
            painter.drawImage(frame, source);
        }
    }
    painter.restore();
}

// The share of a variable symbol's ink that is not lit.
constexpr double unlitSymbolOpacity = 0.3;

void paintSymbol(QPainter& painter, const SymbolItem& symbol, SymbolRegistry& symbols) {
    const QRectF frame = qRect(symbol.frame);
    const QBrush fill = brush(symbol.fill, frame);
    const double value = symbol.variableValue.value_or(1);
    // Written as a negation so that a value that is not a number also draws the symbol fully lit.
    if (!(value < 1)) {
        symbols.draw(painter, symbol.name, frame, symbol.font, fill);
        return;
    }
    // The whole symbol is drawn faint first; the lit share is then drawn over it through a clip.
    painter.save();
    painter.setOpacity(painter.opacity() * unlitSymbolOpacity);
    symbols.draw(painter, symbol.name, frame, symbol.font, fill);
    painter.restore();
    if (!(value > 0)) return;
    // The layers grow from the middle of the ink's base (the dot of a Wi-Fi fan, the speaker).
    const QRectF ink = symbols.bounds(symbol.name, symbol.font);
    // The symbol is centred in its frame, so its base lies half the ink height below the centre.
    // With the centre at y 12, ink 16 high and a value of 0.5, the base is at y 20 and the radius
    // is 8, so the light reaches up to y 12.
    const QPointF base(frame.center().x(), frame.center().y() + ink.height() / 2);
    const double radius = value * ink.height();
    QPainterPath lit;
    lit.addEllipse(base, radius, radius);
    painter.save();
    painter.setClipPath(lit, Qt::IntersectClip);
    symbols.draw(painter, symbol.name, frame, symbol.font, fill);
    painter.restore();
}

void paintLayer(QPainter& painter, const LayerItem& layerItem, SymbolRegistry& symbols) {
    QRectF bounds;
    for (const auto& part : layerItem.parts)
        std::visit([&](const auto& item) { bounds = bounds.united(qRect(item.frame)); }, part.item);
    if (bounds.isEmpty()) return;
    // The layer is drawn at the painter's resolution, then laid over the picture as it stands.
    const QTransform world = painter.combinedTransform();
    // The area is in the device's logical coordinates, rounded outwards and grown by one on each
    // side to leave room for soft edges.
    const QRect area = world.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1);
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // At a ratio of 2, an area of 30 by 20 gets an image of 60 by 40 pixels; setting the ratio on
    // it lets the painting below go on in logical units.
    QImage image(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so it must be cleared before parts are blended onto it.
    image.fill(Qt::transparent);
    QPainter layer(&image);
    layer.setRenderHint(QPainter::Antialiasing);
    // The painter's own transform applies first, then the shift: a point landing at (105, 52) on
    // the device, with the area at (100, 50), is drawn at (5, 2) in the image.
    layer.setTransform(world * QTransform::fromTranslate(-area.x(), -area.y()));
    for (const auto& part : layerItem.parts) {
        layer.save();
        if (part.clip) layer.setClipRect(qRect(*part.clip), Qt::IntersectClip);
        // An erasing part removes only what earlier parts have drawn, so the order of the parts
        // matters.
        layer.setCompositionMode(part.blend == LayerBlend::destinationOut ? QPainter::CompositionMode_DestinationOut
                                                                          : QPainter::CompositionMode_SourceOver);
        if (const auto* shape = std::get_if<ShapeItem>(&part.item))
            paintShape(layer, *shape);
        else
            paintSymbol(layer, std::get<SymbolItem>(part.item), symbols);
        layer.restore();
    }
    layer.end();
    painter.save();
    // The image already contains the transform, so applying it again would move and scale the
    // layer twice. The painter's opacity still holds and fades the layer as one picture.
    painter.resetTransform();
    painter.drawImage(area.topLeft(), image);
    painter.restore();
}

}  // namespace

QColor qColor(const Color& color) { return host::qColor(color); }

QRectF qRect(const Rect& rect) { return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}; }

QBrush brush(const Fill& fill, const QRectF& frame) {
    if (const auto* color = std::get_if<Color>(&fill)) return QBrush(qColor(*color));
    if (const auto* linear = std::get_if<LinearGradient>(&fill)) {
        QLinearGradient gradient(at(frame, linear->start), at(frame, linear->end));
        addStops(gradient, linear->stops);
        return QBrush(gradient);
    }
    // The last kind is taken without a test; a kind added to Fill without a branch above would
    // throw here.
    const auto& radial = std::get<RadialGradient>(fill);
    // Qt's radial gradient starts at the centre; a start radius moves the first stop outwards.
    const double end = std::max(radial.endRadius, 0.001);
    QRadialGradient gradient(at(frame, radial.center), end);
    std::vector<GradientStop> stops = radial.stops;
    // With radii 10 and 50, the stops 0, 0.5 and 1 move to 0.2, 0.6 and 1; inside the start radius
    // the first colour fills the middle.
    for (auto& stop : stops) stop.location = (radial.startRadius + stop.location * (end - radial.startRadius)) / end;
    addStops(gradient, stops);
    return QBrush(gradient);
}

QPainterPath shapePath(const ShapeItem& shape) {
    const QRectF frame = qRect(shape.frame);
    QPainterPath path;
    switch (shape.shape) {
    case ShapeKind::rectangle: path.addRect(frame); break;
    case ShapeKind::roundedRectangle: path = roundedRect(frame, shape.cornerRadius); break;
    case ShapeKind::capsule: path = roundedRect(frame, std::min(frame.width(), frame.height()) / 2); break;
    // A frame that is not square gives an ellipse.
    case ShapeKind::circle: path.addEllipse(frame); break;
    case ShapeKind::xpStartTab: path = xpStartPath(shape.frame); break;
    }
    return path;
}

void paint(QPainter& painter, const Drawing& drawing, SymbolRegistry& symbols) {
    if (drawing.opacity <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(painter.opacity() * drawing.opacity);
    for (const auto& item : drawing.items) {
        if (const auto* shape = std::get_if<ShapeItem>(&item)) {
            paintShape(painter, *shape);
        } else if (const auto* symbol = std::get_if<SymbolItem>(&item)) {
            paintSymbol(painter, *symbol, symbols);
        } else if (const auto* text = std::get_if<TextItem>(&item)) {
            // Marks stacked above or below a line stay inside the view they label.
            painter.save();
            painter.setClipRect(QRectF(0, 0, drawing.size.width, drawing.size.height), Qt::IntersectClip);
            paintText(painter, *text);
            painter.restore();
        } else if (const auto* layer = std::get_if<LayerItem>(&item)) {
            paintLayer(painter, *layer, symbols);
        } else {
            // Images are what remains after the tests above; a new kind of DrawItem needs its own
            // branch, or std::get throws.
            paintImage(painter, std::get<ImageItem>(item), symbols);
        }
    }
    painter.restore();
}

void paintLayers(QPainter& painter, const std::vector<BackgroundLayer>& layers, const QRectF& frame,
                 MaterialBackdrop* backdrop) {
    // There is no final else: a kind of layer not tested here is left out silently.
    for (const auto& layer : layers) {
        if (const auto* effect = std::get_if<VisualEffect>(&layer)) {
            if (backdrop) backdrop->paint(painter, *effect, frame);
            else MaterialBackdrop::paintTint(painter, effect->material, frame);
        } else if (const auto* color = std::get_if<Color>(&layer))
            painter.fillRect(frame, qColor(*color));
        else if (const auto* gradient = std::get_if<LinearGradient>(&layer))
            painter.fillRect(frame, brush(*gradient, frame));
    }
}

}  // namespace tamsel::DrawingPainter
