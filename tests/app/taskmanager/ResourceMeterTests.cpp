/*
 * Drives ResourceMeter on a simulated machine whose clock and queues move only when a test says
 * so. Switching the meter on queues a read at once and starts a timer for further reads; a read
 * runs on the meter's queue and its result is applied on the main loop. Tests stop between these
 * stages to see what happens when the meter is switched off, restarted or destroyed while a read
 * is waiting.
 */
#include <gtest/gtest.h>

#include "app/taskmanager/ResourceMeter.h"
#include "core/ResourceMeterText.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {

// 0.48 busy processors of 4 (12%), 456 pages in use of 1000 (45.6%).
sim::Scenario scenario() {
    // A page is 16384 bytes here: 16384000 bytes are 1000 pages, the process holds 7340032 ÷ 16384
    // = 448 and wired memory adds 8, which makes 456.
    const auto parsed = sim::Scenario::parse(R"({
      "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
      "processes": [{"pid": 50, "name": "busy", "load": 0.48, "memory": 7340032}],
      "machine": {"processors": 4, "memory": {"physical": 16384000, "wired": 131072, "compressed": 0, "purgeable": 0}}})");
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded
    // and an empty scenario is returned.
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    return parsed.scenario.value_or(sim::Scenario{});
}

class ResourceMeterTest : public ::testing::Test {
protected:
    ResourceMeterTest() : mac(scenario()), meter(mac.platform()) {
        // This program's own process: idle, no memory of its own here.
        sim::SimProcess self;
        self.pid = mac.processInfo.pid;
        self.load = 0.0;
        self.memory = 0;
        mac.kernel.addProcess(self);
        meter.onUpdate = [this] { ++updates; };
        connection = meter.published.connect([this] { ++publishes; });
    }

    // The queue reads, then the main queue applies.
    void settle() {
        // The reads hand their results to the main loop, so the loop has to run second; the other
        // way round the results would be left waiting.
        mac.queues.runAll();
        mac.loop.runUntilIdle();
    }

    // Members are destroyed in reverse order: the connection goes before the counters and the
    // meter, and the meter before the machine it was built on.
    sim::SimMac mac;
    ResourceMeter meter;
    int updates = 0;
    int publishes = 0;
    Signal<>::ScopedConnection connection;
};

}  // namespace

TEST_F(ResourceMeterTest, MemoryAtOnceAndCPUOneIntervalLater) {
    EXPECT_EQ(meter.queueLabel(), "org.tamsel.Tamsel.resourcemeter");
    meter.setActive(true);
    EXPECT_TRUE(meter.isActive());
    settle();
    // Load is worked out from the difference between two readings, so the first one yields memory
    // only.
    EXPECT_EQ(meter.cpu(), std::nullopt);
    ASSERT_TRUE(meter.memory());
    EXPECT_DOUBLE_EQ(*meter.memory(), 0.456);
    EXPECT_EQ(updates, 1);

    mac.loop.advance(ResourceMeter::interval);
    settle();
    ASSERT_TRUE(meter.cpu());
    EXPECT_NEAR(*meter.cpu(), 0.12, 0.005);
    EXPECT_EQ(ResourceMeterText::percent(meter.cpu()) + " " + ResourceMeterText::percent(meter.memory()), "12% 46%");
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(publishes, 2);

    // The timer keeps the rhythm.
    for (int i = 0; i < 3; ++i) {
        mac.loop.advance(ResourceMeter::interval);
        settle();
    }
    EXPECT_EQ(updates, 5);
}

TEST_F(ResourceMeterTest, OffClearsBothAndALateSampleChangesNothing) {
    meter.setActive(true);
    settle();
    mac.loop.advance(ResourceMeter::interval);
    settle();
    ASSERT_TRUE(meter.cpu());

    mac.loop.advance(ResourceMeter::interval);  // a tick whose read is still on the queue
    meter.setActive(false);
    EXPECT_FALSE(meter.isActive());
    EXPECT_EQ(meter.cpu(), std::nullopt);
    EXPECT_EQ(meter.memory(), std::nullopt);
    // Two samples and the switch-off have each published once. The switch-off does not count as an
    // update.
    EXPECT_EQ(publishes, 3);
    settle();
    EXPECT_EQ(meter.cpu(), std::nullopt);
    EXPECT_EQ(meter.memory(), std::nullopt);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(publishes, 3);

    mac.loop.advance(5 * ResourceMeter::interval);  // no timer any more
    EXPECT_EQ(mac.queues.pendingCount(), 0u);
    meter.setActive(false);  // off while off
    EXPECT_EQ(publishes, 3);
}

TEST_F(ResourceMeterTest, ATickDuringAReadIsSkipped) {
    meter.setActive(true);
    EXPECT_EQ(mac.queues.pendingCount(meter.queueLabel()), 1u);
    mac.loop.advance(3 * ResourceMeter::interval);  // the first read never ran
    // At most one read is outstanding, so a slow queue does not pile up work.
    EXPECT_EQ(mac.queues.pendingCount(meter.queueLabel()), 1u);
    settle();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(meter.cpu(), std::nullopt);
    meter.setActive(true);  // on while on
    EXPECT_EQ(mac.queues.pendingCount(), 0u);
}

TEST_F(ResourceMeterTest, SwitchingOffAndOnStartsOver) {
    meter.setActive(true);
    settle();
    mac.loop.advance(ResourceMeter::interval);
    settle();
    ASSERT_TRUE(meter.cpu());

    mac.loop.advance(0.5);
    meter.setActive(false);
    meter.setActive(true);
    settle();
    // The earlier reading is not reused as a baseline after a restart, so the load is unknown
    // again until a full interval has passed.
    EXPECT_EQ(meter.cpu(), std::nullopt);
    EXPECT_TRUE(meter.memory());
    mac.loop.advance(ResourceMeter::interval);
    settle();
    EXPECT_TRUE(meter.cpu());
}

TEST_F(ResourceMeterTest, NoPhysicalMemoryGivesNoMemoryShare) {
    auto machine = mac.kernel.machine();
    machine.physicalMemory = 0;
    mac.kernel.setMachine(machine);
    meter.setActive(true);
    settle();
    EXPECT_EQ(meter.memory(), std::nullopt);
    // The sample is still applied; only the share, which would need a division by 0, is left out.
    EXPECT_EQ(updates, 1);
}

TEST_F(ResourceMeterTest, AMeterThatGoesWhileReadingLeavesNothingBehind) {
    auto other = std::make_unique<ResourceMeter>(mac.platform());
    other->setActive(true);
    // Destroyed while its first read is still queued. Running everything afterwards must leave
    // neither a timer nor a result on the loop.
    other.reset();
    settle();
    EXPECT_EQ(mac.loop.pendingCount(), 0u);
}
