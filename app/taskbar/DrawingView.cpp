/*
 * Shows one drawing in a widget and eases from the picture on screen to a new one. setDrawing
 * fixes both ends of the move, and each tick of the animation computes the picture between them,
 * which is what paintEvent draws. The size hint follows the target, so the layout can take the
 * final size while the picture still moves.
 */
#include "app/taskbar/DrawingView.h"

#include <cmath>

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include "app/taskbar/DrawingPainter.h"

namespace tamsel {

namespace {
// The platform's ease-out timing curve.
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
}  // namespace

DrawingView::DrawingView(QWidget* parent, SymbolRegistry& symbols) : QWidget(parent), symbols_(symbols) {
    setAttribute(Qt::WA_TranslucentBackground);
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setEasingCurve(easeOut());
    QObject::connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shown_ = interpolated(start_, target_, value.toDouble());
        update();
    });
}

void DrawingView::setDrawing(Drawing drawing, std::optional<Transition> transition) {
    animation_->stop();
    // A change during a running transition starts from the picture reached so far, so nothing
    // jumps.
    start_ = shown_;
    target_ = std::move(drawing);
    setAccessibleName(QString::fromStdString(target_.accessibilityLabel));
    // A hidden widget takes the new drawing at once.
    if (transition && transition->duration > 0 && isVisible()) {
        shown_ = start_;
        animation_->setDuration(static_cast<int>(std::lround(transition->duration * 1000)));
        animation_->start();
    } else {
        shown_ = target_;
    }
    updateGeometry();
    update();
}

QSize DrawingView::sizeHint() const {
    // Rounded up, so that a width of 24.2 asks for 25 and is not cut.
    return {static_cast<int>(std::ceil(target_.size.width)), static_cast<int>(std::ceil(target_.size.height))};
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Views are framed to their size and centred in whatever room they are given.
    painter.translate((width() - shown_.size.width) / 2, (height() - shown_.size.height) / 2);
    DrawingPainter::paint(painter, shown_, symbols_);
}

}  // namespace tamsel
