#include "app/taskbar/TamselPanel.h"

#include "core/ScreenGeometry.h"
#include "platform/NotificationCenter.h"

#include <QEvent>
#include <QPropertyAnimation>
#include <QWindow>

#include <atomic>
#include <cmath>

namespace tamsel {

namespace {

QRect widgetGeometry(const Rect& frame, double primaryHeight) {
    const Rect r = ScreenGeometry::flip(frame, primaryHeight);
    return QRect(static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(r.minY())),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

}  // namespace

TamselPanel::TamselPanel(platform::NotificationCenter* notifications)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint),
      notifications_(notifications) {
    static std::atomic<long long> counter{0};
    windowNumber_ = std::to_string(++counter);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void TamselPanel::setAllowsKey(bool allows) {
    if (allows == allowsKey_) return;
    allowsKey_ = allows;
    // Told to the window system without re-creating the window, which would hide it.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowDoesNotAcceptFocus, !allows);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) window->setFlags(flags);
}

void TamselPanel::makeKeyAndOrderFront() {
    show();
    if (allowsKey_) activateWindow();
}

void TamselPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    const bool key = isKeyWindow();
    if (wasKey_ && !key && notifications_)
        notifications_->post({platform::NotificationName::windowDidResignKey, windowNumber_, {}});
    wasKey_ = key;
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
