/*
 * Checks how the simulated pointer tracks the host's, reading each result back through the
 * simulated event source rather than from the follower. One test hands positions straight to the
 * follower; the other sends Qt mouse events to a real widget's window and expects the same
 * outcome. In both, the desktop gets its displays before a follower is built on it.
 */
#include <gtest/gtest.h>

#include "platform/sim/SimMac.h"
#include "platform/sim/view/PointerFollower.h"
#include "tests/platform/host/QtTestApp.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace tamsel::sim {
namespace {

TEST(PointerFollower, TheSimulatedPointerFollowsThisMachinesOverTheDisplaysOnly) {
    qtTestApp();
    SimMac mac;
    SimDisplay main;
    main.frame = Rect(0, 0, 1000, 800);
    SimDisplay side;
    side.id = 2;
    side.frame = Rect(1000, 0, 600, 400);
    mac.desktop.reset({main, side});
    mac.events.setPointer({5, 5});
    PointerFollower follower(mac.desktop, mac.events);

    follower.follow({999, 799});
    EXPECT_EQ(mac.events.cursorPosition(), (Point{999, 799}));
    // The main display is 800 high, so a y of 799 from the top reads as 800 - 799 = 1 from the
    // bottom.
    EXPECT_EQ(mac.events.mouseLocation(), (Point{999, 1})) << "AppKit's origin is the bottom left";
    follower.follow({1200, 300});
    EXPECT_EQ(mac.events.cursorPosition(), (Point{1200, 300})) << "the second display";
    // The main display reaches down to 800 but ends at x 1000, and the side one ends at y 400, so
    // this point lies on neither.
    follower.follow({1200, 600});
    EXPECT_EQ(mac.events.cursorPosition(), (Point{1200, 300})) << "below the second display is no display";
}

// The pointer is followed from what this machine tells the program's windows, with no timer.
TEST(PointerFollower, FollowsThePointerMovesItsWindowsHear) {
    qtTestApp();
    SimMac mac;
    SimDisplay main;
    main.frame = Rect(0, 0, 1000, 800);
    mac.desktop.reset({main});
    PointerFollower follower(mac.desktop, mac.events);
    QWidget screen;
    screen.resize(200, 100);
    screen.show();
    // A widget has a window handle only once its native window exists, which show() brings about;
    // the events below need it as their receiver.
    ASSERT_NE(screen.windowHandle(), nullptr);

    const auto send = [&](QEvent::Type type, QPointF global) {
        // The local position stays (1, 1) throughout, so only the global one can account for the
        // expected results.
        QMouseEvent event(type, QPointF(1, 1), global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(screen.windowHandle(), &event);
    };
    send(QEvent::MouseMove, {420, 310});
    EXPECT_EQ(mac.events.cursorPosition(), (Point{420, 310}));
    send(QEvent::MouseButtonPress, {10, 790});
    EXPECT_EQ(mac.events.cursorPosition(), (Point{10, 790}));
    // (600, 600) is on the display, so the receiver, not the place, is why this move is ignored.
    QMouseEvent widgetMove(QEvent::MouseMove, QPointF(1, 1), QPointF(600, 600), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&screen, &widgetMove);
    EXPECT_EQ(mac.events.cursorPosition(), (Point{10, 790})) << "a widget's copy of a window's event is not read again";
    EXPECT_TRUE(follower.findChildren<QObject*>().isEmpty()) << "nothing polls";
}

}  // namespace
}  // namespace tamsel::sim
