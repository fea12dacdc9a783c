/*
 * Draws a window onto an image while noting its texts, icons and fills. `record` renders the
 * window to a PaintRecorder; the painter Qt opens there sends its state and draw calls to Engine,
 * which repeats them on an inner painter over the image and notes them in device pixels. One
 * running counter numbers the draw calls, so callers can tell what lies over what. An
 * application-wide event filter, in place only while `record` runs, supplies the widget behind a
 * text.
 */
#include "tests/surfaces/PaintRecorder.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace tamsel {

namespace {

// The widget whose paint event runs: Qt paints a window's widgets one after another, each
// announced by its paint event.
class PaintingWidget : public QObject {
public:
    // A filter on the application sees an event before its receiver does, so `widget` is already
    // set when that widget starts to draw. The application object must exist by then.
    PaintingWidget() { QApplication::instance()->installEventFilter(this); }
    ~PaintingWidget() override { QApplication::instance()->removeEventFilter(this); }
    PaintingWidget(const PaintingWidget&) = delete;
    PaintingWidget& operator=(const PaintingWidget&) = delete;

    const QWidget* widget = nullptr;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) widget = static_cast<QWidget*>(watched);
        // False lets the event go on to the widget; true would stop it from painting.
        return false;
    }
};

PaintingWidget* painting = nullptr;

// Whether a path is one axis-aligned rectangle, the clip nearly every widget sets.
bool isRectangle(const QPainterPath& path) {
    // `addRect` stores a move and four lines, hence five elements. A rounded rectangle fails on
    // its curves, a rotated one on its slanted lines, and an empty path on the count.
    if (path.elementCount() != 5) return false;
    for (int i = 1; i < 5; ++i) {
        const QPainterPath::Element from = path.elementAt(i - 1), to = path.elementAt(i);
        if (!to.isLineTo() || (from.x != to.x && from.y != to.y)) return false;
    }
    return true;
}

QPainterPath rectPath(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// An icon is drawn at a frame of a few tens of points with sides of about one length; a
// picture wider, taller or larger is a background, a button's face or a window's thumbnail.
bool isIconFrame(const QRectF& frame, double aspect) {
    // With an aspect of 2 a 32 x 20 frame passes (32 <= 40); with 1.25 it does not (32 > 25).
    return frame.width() >= 6 && frame.height() >= 6 && frame.width() <= 64 && frame.height() <= 64 &&
           frame.width() <= aspect * frame.height() && frame.height() <= aspect * frame.width();
}

// A symbol is a glyph's outline filled: a path of many curves in an icon's frame, where a
// shape of the views (a rounded rectangle, a circle) has a few.
constexpr int symbolElements = 24;

}  // namespace

// Forwards every call to a raster painter on the device's image, keeping the state the
// recorder needs: the transform, the pen, the opacity and the clip, all in device pixels.
class PaintRecorder::Engine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating some of them by breaking a call into
    // other ones, which would change what gets noted.
    explicit Engine(PaintRecorder& device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

    bool begin(QPaintDevice*) override {
        inner_.begin(&device_.image_);
        return true;
    }
    bool end() override {
        inner_.end();
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        // The transform first: a clip comes in the space of the transform it is given with.
        if (dirty & DirtyTransform) {
            transform_ = state.transform();
            inner_.setTransform(transform_);
        }
        if (dirty & DirtyPen) {
            pen_ = state.pen();
            inner_.setPen(pen_);
        }
        if (dirty & DirtyBrush) {
            brush_ = state.brush();
            inner_.setBrush(brush_);
        }
        if (dirty & DirtyBrushOrigin) inner_.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyBackground) inner_.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode) inner_.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyFont) inner_.setFont(state.font());
        if (dirty & DirtyHints) {
            // The state carries the full set of hints, so the old ones are cleared first;
            // otherwise a hint switched off, such as antialiasing, would stay on in the inner
            // painter.
            inner_.setRenderHints(~QPainter::RenderHints(), false);
            inner_.setRenderHints(state.renderHints(), true);
        }
        if (dirty & DirtyCompositionMode) inner_.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity) {
            opacity_ = state.opacity();
            inner_.setOpacity(opacity_);
        }
        bool clipChanged = false;
        if (dirty & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            clipTo(path, state.clipOperation());
            clipChanged = true;
        }
        if (dirty & DirtyClipPath) {
            clipTo(state.clipPath(), state.clipOperation());
            clipChanged = true;
        }
        if (dirty & DirtyClipEnabled) {
            // Kept apart from the clip's shape, so switching clipping off and on again brings the
            // same shape back.
            clipEnabled_ = state.isClipEnabled();
            clipChanged = true;
        }
        // Done once, after the shape and the enabled flag are both up to date, because `applyClip`
        // rebuilds the inner clip from them.
        if (clipChanged) applyClip();
    }

    void drawRects(const QRectF* rects, int count) override {
        follow();
        inner_.drawRects(rects, count);
        for (int i = 0; i < count; ++i) noteFill(rectPath(rects[i]));
    }
    void drawRects(const QRect* rects, int count) override {
        follow();
        inner_.drawRects(rects, count);
        for (int i = 0; i < count; ++i) noteFill(rectPath(rects[i]));
    }
    void drawLines(const QLineF* lines, int count) override {
        follow();
        inner_.drawLines(lines, count);
        // Lines leave no record but still take a place in the order, as do points, polylines and
        // tiled pixmaps.
        ++order_;
    }
    void drawLines(const QLine* lines, int count) override {
        follow();
        inner_.drawLines(lines, count);
        ++order_;
    }
    void drawEllipse(const QRectF& r) override {
        follow();
        inner_.drawEllipse(r);
        QPainterPath path;
        path.addEllipse(r);
        noteFill(path);
    }
    void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
    void drawPath(const QPainterPath& path) override {
        follow();
        inner_.drawPath(path);
        noteFill(path);
    }
    void drawPoints(const QPointF* points, int count) override {
        follow();
        inner_.drawPoints(points, count);
        ++order_;
    }
    void drawPoints(const QPoint* points, int count) override {
        follow();
        inner_.drawPoints(points, count);
        ++order_;
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        follow();
        if (mode == PolylineMode) {
            inner_.drawPolyline(points, count);
            ++order_;
            return;
        }
        inner_.drawPolygon(points, count, mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        noteFill(path);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QList<QPointF> converted;
        for (int i = 0; i < count; ++i) converted.push_back(points[i]);
        // The floating-point overload follows the clip, draws and notes, so nothing here may count
        // the polygon a second time.
        drawPolygon(converted.data(), count, mode);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        follow();
        inner_.drawPixmap(r, pixmap, source);
        noteImage(r);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override {
        follow();
        inner_.drawTiledPixmap(r, pixmap, offset);
        ++order_;
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        follow();
        inner_.drawImage(r, image, source, flags);
        noteImage(r);
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        follow();
        // The place is taken before the tests below, so a recording without texts numbers its
        // shapes as one with them does.
        const int order = order_++;
        if (device_.drawsTexts_) inner_.drawTextItem(at, item);
        DrawnText text;
        text.text = item.text();
        const QFont font = item.font();
        // This box is relative to the start of the baseline; moving it by `at` and mapping it
        // gives device pixels.
        QRectF ink = QFontMetricsF(font).tightBoundingRect(text.text);
        if (ink.isEmpty()) return;  // spaces
        text.ink = transform_.mapRect(ink.translated(at));
        text.clip = clip();
        text.color = pen_.color();
        // A pen at alpha 0.5 under a painter opacity of 0.5 is noted at 0.25.
        text.color.setAlphaF(text.color.alphaF() * static_cast<float>(opacity_));
        // m22 is the vertical scale: a 13 px font under a scale of 2 is noted as 26.
        text.pixelSize = QFontInfo(font).pixelSize() * transform_.m22();
        text.bold = font.weight() >= QFont::Bold;
        text.widget = painting ? painting->widget : nullptr;
        text.order = order;
        device_.texts_.push_back(std::move(text));
    }

private:
    // The widget painted now may be held to a part of the device, which the window sets on
    // the engine between widgets without telling its state.
    void follow() {
        // Each drawing call runs this first, as the inner painter and the clip noted with a text
        // both depend on `systemClip_` being current.
        if (systemClip() != systemClip_) {
            systemClip_ = systemClip();
            applyClip();
        }
    }

    void clipTo(const QPainterPath& path, Qt::ClipOperation operation) {
        // Mapped at once, so a later transform does not move the clip: a 10 x 10 clip set under a
        // shift of 20 stays at 20 to 30.
        const QPainterPath mapped = transform_.map(path);
        switch (operation) {
            case Qt::NoClip: userClip_.reset(); break;
            case Qt::ReplaceClip: userClip_ = mapped; break;
            case Qt::IntersectClip:
                // With no clip yet there is nothing to intersect, so the new path becomes the
                // clip.
                userClip_ = userClip_ ? intersected(*userClip_, mapped) : mapped;
                break;
        }
    }

    static QPainterPath intersected(const QPainterPath& a, const QPainterPath& b) {
        // Keeps rectangles as rectangles, so `applyClip` can use a plain clip rectangle. Two that
        // do not meet give an empty path, which is still held as a clip and not as none.
        if (isRectangle(a) && isRectangle(b)) return rectPath(a.boundingRect().intersected(b.boundingRect()));
        return a.intersected(b);
    }

    // The painter's clip and the widget's part of the device, in device pixels.
    std::optional<QPainterPath> clip() const {
        std::optional<QPainterPath> result;
        if (clipEnabled_ && userClip_) result = *userClip_;
        // An empty system clip means that none is set, not that everything is hidden.
        if (!systemClip_.isEmpty()) {
            QPainterPath system;
            system.addRegion(systemClip_);
            result = result ? intersected(*result, system) : system;
        }
        return result;
    }

    void applyClip() {
        const auto path = clip();
        // The clip is already in device pixels; under the current transform it would be mapped
        // twice. The transform is put back below.
        inner_.setTransform(QTransform());
        if (!path)
            inner_.setClipping(false);
        else if (isRectangle(*path))
            inner_.setClipRect(path->boundingRect(), Qt::ReplaceClip);
        else
            inner_.setClipPath(*path, Qt::ReplaceClip);
        inner_.setTransform(transform_);
    }

    void noteFill(const QPainterPath& path) {
        const int order = order_++;
        if (brush_.style() == Qt::NoBrush) return;
        const QRectF bounds = transform_.map(path).boundingRect();
        // A symbol can enter both lists under the same order, so a check for fills above an icon
        // must ask for a greater order, or the symbol would cover itself.
        if (path.elementCount() >= symbolElements && isIconFrame(bounds, 2)) device_.icons_.push_back({bounds, order});
        // Only nearly opaque fills are kept: a brush at alpha 0.95 under opacity 0.9 comes to
        // 0.855 and is left out.
        if (brush_.color().alphaF() * opacity_ >= 0.9) device_.fills_.push_back({bounds, order});
    }

    void noteImage(const QRectF& frame) {
        const int order = order_++;
        const QRectF mapped = transform_.mapRect(frame);
        if (isIconFrame(mapped, 1.25)) device_.icons_.push_back({mapped, order});
    }

    PaintRecorder& device_;
    QPainter inner_;
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    double opacity_ = 1;
    bool clipEnabled_ = false;
    // None means no clip; an empty path is a clip that leaves nothing.
    std::optional<QPainterPath> userClip_;
    QRegion systemClip_;
    // Not reset by `begin`, so the order runs on when several painters draw on one device in turn.
    int order_ = 0;
};

PaintRecorder::PaintRecorder(QSize size, bool drawsTexts)
    : image_(size, QImage::Format_ARGB32_Premultiplied), drawsTexts_(drawsTexts),
      engine_(std::make_unique<Engine>(*this)) {
    // A new QImage of a given size has undefined pixels, so it is cleared before anything is
    // blended onto it.
    image_.fill(Qt::transparent);
}

// Defined here because the header only declares Engine, and destroying the `unique_ptr` needs the
// full type. Being the last member, the engine goes before the image its painter draws on.
PaintRecorder::~PaintRecorder() = default;

QPaintEngine* PaintRecorder::paintEngine() const { return engine_.get(); }

int PaintRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return image_.width();
        case PdmHeight: return image_.height();
        case PdmWidthMM: return image_.widthMM();
        case PdmHeightMM: return image_.heightMM();
        case PdmNumColors: return image_.colorCount();
        case PdmDepth: return image_.depth();
        case PdmDpiX: return image_.logicalDpiX();
        case PdmDpiY: return image_.logicalDpiY();
        case PdmPhysicalDpiX: return image_.physicalDpiX();
        case PdmPhysicalDpiY: return image_.physicalDpiY();
        // One device pixel per logical pixel whatever the screen: a 300 x 200 window gives a 300 x
        // 200 image, and noted frames match its pixels.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
    }
}

Recording record(QWidget& window, bool drawsTexts) {
    PaintingWidget watching;
    painting = &watching;
    PaintRecorder device(window.size(), drawsTexts);
    // Paints synchronously, so the filter and `painting` must both be set up before this call.
    window.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Cleared while `watching` still exists, since the pointer would otherwise outlive it.
    painting = nullptr;
    // The accessors return references into `device`, so the results are copied out before it is
    // destroyed.
    return {device.image(), device.texts(), device.icons(), device.fills()};
}

}  // namespace tamsel
