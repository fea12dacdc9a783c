#include "platform/sim/view/PointerFollower.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>

namespace tamsel::sim {

PointerFollower::PointerFollower(SimDesktop& desktop, SimEvents& events) : desktop_(desktop), events_(events) {
    // The screens' windows cover every display, so over a display the pointer is always over a
    // window of this program, which hears every move without polling; where it starts is read once.
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
    follow(QCursor::pos());
}

PointerFollower::~PointerFollower() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool PointerFollower::eventFilter(QObject* watched, QEvent* event) {
    // Windows hear the pointer whether or not a widget in them tracks it; the copies their
    // widgets then get add nothing.
    if (!watched->isWindowType()) return false;
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            follow(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::Enter:
            follow(static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
            break;
        default:
            break;
    }
    return false;
}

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
