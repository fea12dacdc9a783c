#include <gtest/gtest.h>

#include "platform/sim/SimMac.h"
#include "platform/sim/view/PointerFollower.h"
#include "tests/platform/host/QtTestApp.h"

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
    EXPECT_EQ(mac.events.mouseLocation(), (Point{999, 1})) << "AppKit's origin is the bottom left";
    follower.follow({1200, 300});
    EXPECT_EQ(mac.events.cursorPosition(), (Point{1200, 300})) << "the second display";
    follower.follow({1200, 600});
    EXPECT_EQ(mac.events.cursorPosition(), (Point{1200, 300})) << "below the second display is no display";
}

}  // namespace
}  // namespace tamsel::sim
