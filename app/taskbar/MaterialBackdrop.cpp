/*
 * Paints a view's material layer from a kept picture of what lies behind it, and fetches a new one
 * when the place, the material or the watch no longer holds. The watch callback and the window's
 * move events merely ask the view to update; the next `paint` does the work. Whenever no backdrop
 * can be had, the tint is painted instead.
 */
#include "app/taskbar/MaterialBackdrop.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "app/taskbar/DrawingPainter.h"

namespace tamsel {

namespace {

// The captured pixels as an image, sharing them.
QImage imageOf(const platform::CapturedImage& captured) {
    // A heap copy of the shared pointer keeps the pixels alive; the image's cleanup function
    // deletes it when the last copy of the image goes.
    auto* kept = new std::shared_ptr<const platform::Pixels>(captured.pixels.buffer());
    return QImage(
        reinterpret_cast<const uchar*>((*kept)->data()), captured.width, captured.height, captured.width * 4,
        QImage::Format_RGB32, [](void* buffer) { delete static_cast<std::shared_ptr<const platform::Pixels>*>(buffer); },
        kept);
}

}  // namespace

MaterialBackdrop::MaterialBackdrop(QWidget& view, platform::Materials* materials) : view_(view), materials_(materials) {}

MaterialBackdrop::~MaterialBackdrop() {
    // `window_` turns null by itself when the window dies first.
    if (window_) window_->removeEventFilter(this);
}

void MaterialBackdrop::paintTint(QPainter& painter, platform::Material material, const QRectF& frame) {
    painter.fillRect(frame, DrawingPainter::qColor(platform::materialTint(material)));
}

void MaterialBackdrop::paint(QPainter& painter, const VisualEffect& effect, const QRectF& frame) {
    if (!materials_ || effect.blending != VisualEffect::Blending::behindWindow)
        return paintTint(painter, effect.material, frame);
    // A view can be moved to another window, so the filter follows it, and the old window stops
    // reporting.
    if (QWidget* window = view_.window(); window != window_) {
        if (window_) window_->removeEventFilter(this);
        window_ = window;
        window->installEventFilter(this);
    }
    // Rounds outwards to whole pixels, so 10.4 to 20.6 becomes 10 to 21.
    const QRect inView = painter.worldTransform().mapRect(frame).toAlignedRect();
    const QRect place(view_.mapToGlobal(inView.topLeft()), inView.size());
    const bool same = !image_.isNull() && place == place_ && material_ == effect.material;
    if (!same || !watch_ || !watch_->isCurrent()) {
        // Cleared before asking: if no backdrop comes back, the null image makes `same` false and
        // the next paint tries again.
        watch_.reset();
        image_ = QImage();
        const Rect at(place.x(), place.y(), place.width(), place.height());
        const auto backdrop = materials_->backdrop(at, effect.material);
        if (!backdrop) return paintTint(painter, effect.material, frame);
        image_ = imageOf(*backdrop);
        place_ = place;
        material_ = effect.material;
        watch_ = materials_->watch(at, [view = &view_] { view->update(); });
        // What lay behind changed before it was told: the rest of the view shows the old
        // backdrop until it paints again.
        if (same) view_.update(inView);
    }
    // `inView` already includes the painter's transform, so drawing under it again would shift the
    // image twice.
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.drawImage(inView.topLeft(), image_);
    painter.restore();
}

bool MaterialBackdrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Move && !image_.isNull()) view_.update();
    // False lets the window handle the event as usual.
    return false;
}

}  // namespace tamsel
