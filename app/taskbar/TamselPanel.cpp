#include "app/taskbar/TamselPanel.h"

#include <QPropertyAnimation>

#include <cmath>

#include "core/ScreenGeometry.h"

namespace tamsel {

namespace {

QRect widgetGeometry(const Rect& frame, double primaryHeight) {
    const Rect r = ScreenGeometry::flip(frame, primaryHeight);
    return QRect(static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(r.minY())),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

}  // namespace

TamselPanel::TamselPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TamselPanel::setFrame(const Rect& frame, double primaryHeight, double duration) {
    frame_ = frame;
    const QRect target = widgetGeometry(frame, primaryHeight);
    if (animation_) animation_->stop();
    if (duration <= 0) {
        setGeometry(target);
        update();
        return;
    }
    if (!animation_) animation_ = new QPropertyAnimation(this, "geometry", this);
    animation_->setDuration(static_cast<int>(std::lround(duration * 1000)));
    animation_->setStartValue(geometry());
    animation_->setEndValue(target);
    animation_->start();
}

bool TamselPanel::isAnimating() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

}  // namespace tamsel
