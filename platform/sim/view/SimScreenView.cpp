#include "platform/sim/view/SimScreenView.h"

#include <cmath>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "platform/sim/view/ScreenPainter.h"

namespace tamsel::sim {

SimScreenView::SimScreenView(SimDesktop& desktop, platform::DisplayID display) : desktop_(desktop), display_(display) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    refresh();
    listener_ = desktop_.addChangeListener([this, queued = refreshQueued_] {
        if (queued->exchange(true)) return;
        QMetaObject::invokeMethod(
            this,
            [this, queued] {
                queued->store(false);
                refresh();
            },
            Qt::QueuedConnection);
    });
}

SimScreenView::~SimScreenView() { desktop_.removeChangeListener(listener_); }

void SimScreenView::refresh() {
    auto next = sceneOf(desktop_, display_);
    if (next == scene_) return;
    if (!next) {
        scene_.reset();
        drag_.reset();
        hide();
        return;
    }
    const Rect& f = next->frame;
    const QRect geometry(static_cast<int>(f.minX()), static_cast<int>(f.minY()), static_cast<int>(f.width()),
                         static_cast<int>(f.height()));
    if (!scene_ || scene_->frame != f) setGeometry(geometry);
    if (!scene_ || scene_->name != next->name) setWindowTitle(QString::fromStdString(next->name));
    if (!scene_) {
        scene_ = std::move(next);
        update();
        return;
    }
    QRegion changed;
    for (const Rect& r : changedArea(*scene_, *next))
        changed += QRect(static_cast<int>(std::floor(r.minX())), static_cast<int>(std::floor(r.minY())),
                         static_cast<int>(std::ceil(r.width())) + 1, static_cast<int>(std::ceil(r.height())) + 1);
    scene_ = std::move(next);
    if (!changed.isEmpty()) update(changed);
}

void SimScreenView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    if (scene_) paintScene(painter, *scene_, Rect(r.x(), r.y(), r.width(), r.height()));
}

void SimScreenView::mousePressEvent(QMouseEvent* event) {
    if (!scene_ || event->button() != Qt::LeftButton) return;
    const Point at{event->position().x(), event->position().y()};
    const auto window = scene_->windowAt(at);
    // The screen stays beneath the program's panels, which a click must not cover.
    lower();
    if (!window) return;
    desktop_.raise(window->serial);
    desktop_.activate(window->pid);
    if (ScreenScene::inTitleBar(*window, at))
        drag_ = Drag{window->serial, Point{at.x - window->frame.minX(), at.y - window->frame.minY()}};
    refresh();
}

void SimScreenView::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_ || !scene_) return;
    const Point at{event->position().x(), event->position().y()};
    desktop_.moveWindow(drag_->serial, Point{scene_->frame.minX() + at.x - drag_->grab.x,
                                             scene_->frame.minY() + at.y - drag_->grab.y});
    refresh();
}

void SimScreenView::mouseReleaseEvent(QMouseEvent*) { drag_.reset(); }

void SimScreenView::closeEvent(QCloseEvent* event) {
    // The Mac does not go away: the owner decides what closing its screen means.
    event->ignore();
    if (onClose) onClose();
}

}  // namespace tamsel::sim
