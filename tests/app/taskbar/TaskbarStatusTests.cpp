/*
 * Drives TaskbarStatus on a simulated machine, moving time by hand, to pin when its published time
 * changes and what it reports about installed companion apps. After startClock the clock ticks
 * every 5 seconds, but `now` takes a new value only on a tick that finds a different minute.
 * Starting at 12:00:58 puts a minute boundary just before the first tick. The companion flags are
 * read straight after construction, without starting the clock.
 */
#include <gtest/gtest.h>

#include "app/taskbar/TaskbarStatus.h"
#include "app/tracking/LaunchHelpers.h"
#include "platform/sim/SimMac.h"

namespace tamsel {
namespace {

// 2025-01-06 12:00:58 UTC.
const Date noonish = Date::fromUnix(1736164858);

class TaskbarClock : public ::testing::Test {
protected:
    TaskbarClock() { mac.loop.setNow(noonish); }
    sim::SimMac mac;
};

TEST_F(TaskbarClock, PublishesAtTheFirstTickAfterTheMinuteChanges) {
    TaskbarStatus status(mac.platform());
    std::vector<Date> published;
    auto connection = status.now.changed.connect([&](const Date& d) { published.push_back(d); });
    status.startClock();

    mac.loop.advance(4.9);
    EXPECT_EQ(status.now.get(), noonish);
    mac.loop.advance(0.1);  // 12:01:03, the first tick
    EXPECT_EQ(published, std::vector<Date>{noonish.addingTimeInterval(5)});

    mac.loop.advance(55);  // ticks up to 12:01:58 stay in the same minute
    EXPECT_EQ(published.size(), 1u);
    mac.loop.advance(5);  // 12:02:03
    EXPECT_EQ(published.size(), 2u);
    EXPECT_EQ(status.now.get(), noonish.addingTimeInterval(65));
}

TEST_F(TaskbarClock, PublishesAfterTheClockJumps) {
    const struct {
        const char* name;
        // Seconds added to the simulated clock. An hour keeps the minute number and a day keeps
        // both hour and minute, so a comparison of those numbers alone would miss the change.
        double jump;
    } cases[] = {
        {"set back three minutes", -180},
        {"forward exactly one hour, same minute number", 3600},
        {"forward one day", 86400},
    };
    for (const auto& c : cases) {
        sim::SimMac local;
        local.loop.setNow(noonish.addingTimeInterval(-50));  // 12:00:08
        TaskbarStatus status(local.platform());
        status.startClock();
        local.loop.advance(5);
        // 12:00:13 is still in the starting minute, so this tick publishes nothing and the update
        // checked below can only come from the jump.
        ASSERT_EQ(status.now.get(), noonish.addingTimeInterval(-50)) << c.name;

        local.loop.setNow(local.loop.now().addingTimeInterval(c.jump));
        const Date jumped = local.loop.now();
        local.loop.advance(5);
        EXPECT_EQ(status.now.get(), jumped.addingTimeInterval(5)) << c.name;
    }
}

TEST_F(TaskbarClock, RestartingKeepsOneTimerAndTheStatusGoingAwayStopsIt) {
    const size_t others = mac.loop.pendingCount();
    auto status = std::make_unique<TaskbarStatus>(mac.platform());
    status->startClock();
    // Held across the restart so that the replaced timer can still be asked whether it is valid.
    const auto first = status->timer();
    mac.loop.advance(2);
    status->startClock();
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(mac.loop.pendingCount(), others + 1);

    mac.loop.advance(4.9);  // 6.9 s after the first start: the replaced timer did not tick
    EXPECT_EQ(status->now.get(), noonish);
    mac.loop.advance(0.1);
    EXPECT_EQ(status->now.get(), noonish.addingTimeInterval(7));

    status.reset();
    EXPECT_EQ(mac.loop.pendingCount(), others);
}

TEST_F(TaskbarClock, CompanionFlags) {
    const struct {
        const char* name;
        std::vector<std::string> bundles;
        bool kit;
        bool any;
    } cases[] = {
        {"neither", {}, false, false},
        {"file manager only", {"/Applications/Tamsel Explorer.app"}, false, true},
        {"audio utility in the home folder", {"~/Applications/TamselKit.app"}, true, true},
    };
    for (const auto& c : cases) {
        sim::SimMac local;
        // `path` is a copy because the "~" is replaced in it. The folders must exist before
        // TaskbarStatus is built, since the flags are checked with no later refresh.
        for (auto path : c.bundles) {
            if (path.starts_with("~")) path = local.files.homeDirectory() + path.substr(1);
            ASSERT_TRUE(local.files.createDirectory(path));
        }
        TaskbarStatus status(local.platform());
        EXPECT_EQ(status.tamselKitInstalled.get(), c.kit) << c.name;
        EXPECT_EQ(status.hasTamselApps.get(), c.any) << c.name;
    }
}

}  // namespace
}  // namespace tamsel
