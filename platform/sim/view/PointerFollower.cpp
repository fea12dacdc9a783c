#include "platform/sim/view/PointerFollower.h"

#include <QCursor>
#include <QTimer>

namespace tamsel::sim {

PointerFollower::PointerFollower(SimDesktop& desktop, SimEvents& events) : desktop_(desktop), events_(events) {
    // This machine tells a window of the pointer only while it is over it; polling also sees it
    // over a bar's 2 pt strip and between windows.
    timer_ = new QTimer(this);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { follow(QCursor::pos()); });
    timer_->start(intervalMilliseconds);
}

PointerFollower::~PointerFollower() = default;

void PointerFollower::follow(QPoint global) {
    const Point at{static_cast<double>(global.x()), static_cast<double>(global.y())};
    if (at == events_.cursorPosition()) return;
    for (const auto& display : desktop_.displays()) {
        const Rect& frame = display.frame;  // top-left, as the pointer
        if (at.x >= frame.minX() && at.x <= frame.maxX() && at.y >= frame.minY() && at.y <= frame.maxY()) {
            events_.setPointer(at);
            return;
        }
    }
}

}  // namespace tamsel::sim
