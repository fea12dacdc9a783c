#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/sim/VirtualRunLoop.h"

using namespace tamsel;
using platform::RunLoopMode;

namespace {

struct LoopTest : ::testing::Test {
    sim::VirtualRunLoop loop;
    std::vector<std::string> ran;
    double start = loop.uptime();

    // Records a label with the uptime (relative to the start) at which it ran.
    std::function<void()> note(std::string label) {
        return [this, label] { ran.push_back(label + "@" + std::to_string(std::lround((loop.uptime() - start) * 1000))); };
    }
};

}  // namespace

TEST_F(LoopTest, RunsDueWorkInTimeOrderThenSubmissionOrder) {
    loop.postAfter(0.2, note("b"));
    loop.postAfter(0.1, note("a"));
    loop.postAfter(0.2, note("c"));
    loop.post(note("now"));
    loop.postAfter(0.5, note("late"));

    loop.advance(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"now@0", "a@100", "b@200", "c@200"}));
    EXPECT_NEAR(loop.uptime() - start, 0.3, 1e-9);
    EXPECT_EQ(loop.pendingCount(), 1u);
}

TEST_F(LoopTest, CancelledWorkNeverRunsAndIsNotCounted) {
    auto item = loop.postAfter(1.0, note("cancelled"));
    loop.postAfter(1.0, note("kept"));
    item->cancel();
    EXPECT_EQ(loop.pendingCount(), 1u);
    loop.advance(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept@1000"}));
}

// Work cancelled long before it falls due, as a debounce re-created at every change, is let go
// while more work comes: what it holds does not pile up.
TEST_F(LoopTest, CancelledWorkAndInvalidTimersAreLetGoBeforeTheyFallDue) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    loop.postAfter(3600, [held] {})->cancel();
    loop.scheduleTimer(3600, false, [held] {})->invalidate();
    held.reset();
    for (int i = 0; i < 1000; ++i) loop.postAfter(3600, note("debounced"))->cancel();
    EXPECT_TRUE(watch.expired());
    loop.postAfter(1, note("kept"));
    loop.advance(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"kept@1000"}));
}

TEST_F(LoopTest, RunUntilIdleRunsWhatIsDueIncludingWhatItPostsButNotLaterWork) {
    loop.post([&] {
        ran.push_back("first");
        loop.post([&] { ran.push_back("second"); });
        loop.postAfter(0.001, [&] { ran.push_back("later"); });
    });
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_DOUBLE_EQ(loop.uptime(), start);
}

TEST_F(LoopTest, RepeatingTimerKeepsItsRhythmAndStopsWhenInvalidated) {
    auto timer = loop.scheduleTimer(1.0, true, note("tick"), 0.25);
    EXPECT_DOUBLE_EQ(timer->tolerance(), 0.25);
    loop.advance(3.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"tick@1000", "tick@2000", "tick@3000"}));
    timer->invalidate();
    loop.advance(5);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(LoopTest, OneShotTimerFiresOnceAndIsThenInvalid) {
    auto timer = loop.scheduleTimer(0.5, false, note("once"));
    loop.advance(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"once@500"}));
    EXPECT_FALSE(timer->isValid());
}

TEST_F(LoopTest, DefaultModeTimersWaitWhileAMenuTracksCommonOnesAndPostsDoNot) {
    loop.scheduleTimer(1.0, true, note("default"));
    loop.scheduleTimer(1.0, true, note("common"), 0, RunLoopMode::common);

    loop.enterMode(RunLoopMode::eventTracking);
    loop.postAfter(0.5, note("post"));
    loop.advance(2.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"post@500", "common@1000", "common@2000"}));

    // Back in the default mode the waiting timer fires once, late, then keeps its rhythm.
    loop.exitMode();
    ran.clear();
    loop.runUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"default@2500"}));
    loop.advance(0.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"default@2500", "common@3000", "default@3000"}));
}

TEST_F(LoopTest, ModesNestAndExitingTheOutermostIsHarmless) {
    {
        platform::RunLoopModeScope tracking(loop, RunLoopMode::eventTracking);
        loop.enterMode(RunLoopMode::modalPanel);
        EXPECT_EQ(loop.currentMode(), RunLoopMode::modalPanel);
        loop.exitMode();
        EXPECT_EQ(loop.currentMode(), RunLoopMode::eventTracking);
    }
    loop.exitMode();
    EXPECT_EQ(loop.currentMode(), RunLoopMode::defaultMode);
}

TEST_F(LoopTest, WorkMayRunTheLoopNestedAndTimeNeverGoesBack) {
    loop.postAfter(0.1, [&] {
        ran.push_back("outer");
        loop.postAfter(0.5, note("inner"));
        loop.advance(1.0);  // a modal panel running the loop
    });
    loop.postAfter(0.2, note("queued"));
    loop.advance(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "queued@200", "inner@600"}));
    EXPECT_NEAR(loop.uptime() - start, 1.1, 1e-9);
}

TEST_F(LoopTest, WallClockJumpsLeaveSchedulingAlone) {
    const Date before = loop.now();
    loop.postAfter(10, note("due"));
    loop.setNow(before.addingTimeInterval(-3600));
    EXPECT_DOUBLE_EQ(loop.now().timeIntervalSince(before), -3600);
    loop.advance(9.9);
    EXPECT_TRUE(ran.empty());
    loop.advance(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"due@10000"}));
    EXPECT_DOUBLE_EQ(loop.now().timeIntervalSince(before), -3590);
}

TEST_F(LoopTest, LocalTimeFollowsTimeZoneTransitions) {
    // 2025-03-30 01:00 UTC: Central Europe moves from +1 h to +2 h.
    const Date change = *Date::parseIso8601("2025-03-30T01:00:00Z");
    loop.setTimeZone("Europe/Berlin", 3600);
    loop.addTimeZoneTransition(change, 7200);
    loop.setNow(change.addingTimeInterval(-60));
    EXPECT_EQ(platform::minuteOfDay(loop, loop.now()), 2 * 60 - 1);  // 01:59 local
    EXPECT_EQ(platform::minuteOfDay(loop, change), 3 * 60);          // 03:00 local
    EXPECT_EQ(loop.timeZoneIdentifier(), "Europe/Berlin");
}

TEST_F(LoopTest, AFollowedZoneKeepsItsOwnDaylightSavingRules) {
    loop.followTimeZone("Europe/Berlin");
    const Date spring = *Date::parseIso8601("2025-03-30T01:00:00Z");
    const Date autumn = *Date::parseIso8601("2025-10-26T01:00:00Z");
    EXPECT_EQ(loop.secondsFromGMT(spring.addingTimeInterval(-1)), 3600);
    EXPECT_EQ(loop.secondsFromGMT(spring), 7200);
    EXPECT_EQ(loop.secondsFromGMT(autumn.addingTimeInterval(-1)), 7200);
    EXPECT_EQ(loop.secondsFromGMT(autumn), 3600);
    EXPECT_EQ(loop.timeZoneIdentifier(), "Europe/Berlin");
    // A fixed offset set afterwards replaces the rules.
    loop.setTimeZone("Asia/Seoul", 32400);
    EXPECT_EQ(loop.secondsFromGMT(spring), 32400);
}

// A driver that follows real time sleeps until the next due item (timers held back by the
// mode and cancelled work do not count) and is woken by work scheduled outside `advance`.
TEST_F(LoopTest, TellsADriverWhenSomethingIsDueAndWakesItForNewWork) {
    int wakes = 0;
    loop.setWakeUp([&] { ++wakes; });
    EXPECT_FALSE(loop.secondsUntilNextDue()) << "nothing waits";

    auto cancelled = loop.postAfter(0.1, note("never"));
    cancelled->cancel();
    auto timer = loop.scheduleTimer(1.0, true, note("tick"));
    loop.postAfter(2.5, note("later"));
    EXPECT_EQ(wakes, 3);
    EXPECT_NEAR(*loop.secondsUntilNextDue(), 1.0, 1e-9);

    // A repeating timer rescheduled while the loop advances wakes nobody.
    loop.advance(1.2);
    EXPECT_EQ(wakes, 3);
    EXPECT_NEAR(*loop.secondsUntilNextDue(), 0.8, 1e-9);

    // While a menu tracks, the default-mode timer waits; leaving the mode wakes the driver.
    loop.enterMode(RunLoopMode::eventTracking);
    EXPECT_NEAR(*loop.secondsUntilNextDue(), 1.3, 1e-9);
    loop.exitMode();
    EXPECT_EQ(wakes, 4);

    loop.post(note("now"));
    EXPECT_EQ(wakes, 5);
    EXPECT_EQ(*loop.secondsUntilNextDue(), 0);
    timer->invalidate();
    loop.setWakeUp(nullptr);
    loop.post(note("again"));
    EXPECT_EQ(wakes, 5);
}
