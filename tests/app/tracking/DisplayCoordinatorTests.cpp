/*
 * Checks how the platform's screens become a list of displays in top-left coordinates, and when
 * that list is rebuilt. A screen notification is announced at once through onWillChange, while the
 * rebuild and onChange wait until the changes have paused. The tests advance the simulated clock
 * to step through that wait, or call refresh(false) to rebuild immediately. Lookups then read the
 * rebuilt list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tracking/DisplayCoordinator.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

// A 1440 × 900 primary display and a 1920 × 1080 one stacked directly above it. Display frames
// of a scenario are in the platform's bottom-left-origin coordinates.
const char* const stackedDisplays = R"({
  "displays": [
    {"id": 1, "uuid": "UUID-PRIMARY", "name": "Built-in", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900},
     "menuBarHeight": 24},
    {"id": 2, "uuid": "UUID-ABOVE", "name": "External", "frame": {"x": 0, "y": 900, "width": 1920, "height": 1080},
     "menuBarHeight": 24}
  ],
  "dock": {"thickness": 60}
})";

// The UUID is optional because a display without one gets an identifier made from its number.
sim::SimDisplay display(platform::DisplayID id, std::optional<std::string> uuid, Rect frame) {
    sim::SimDisplay d;
    d.id = id;
    d.uuid = std::move(uuid);
    d.name = "Display " + std::to_string(id);
    d.frame = frame;
    return d;
}

// The two counters keep the early announcement and the finished rebuild apart, so a test can show
// that one came without the other.
struct Displays : test::SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    DisplayCoordinator coordinator{mac.platform(), diagnostics};
    int willChange = 0;
    int changed = 0;

    Displays() : SimTest(stackedDisplays) {
        coordinator.onWillChange = [this] { ++willChange; };
        coordinator.onChange = [this] { ++changed; };
    }

    std::vector<std::string> ids() const {
        std::vector<std::string> result;
        for (const auto& d : coordinator.displays) result.push_back(d.area.id);
        return result;
    }
    // Posts the notification alone, without touching the displays, so a test decides how many
    // changes are reported and when.
    void postScreenChange() {
        mac.notifications.post({platform::NotificationName::screenParametersChanged, "", {}});
    }
};

}  // namespace

TEST_F(Displays, StartReadsTheDisplaysInTopLeftCoordinatesQuietly) {
    coordinator.start();
    mac.loop.runUntilIdle();

    ASSERT_EQ(coordinator.displays.size(), 2u);
    const auto& primary = coordinator.displays[0];
    const auto& above = coordinator.displays[1];
    // The visible area loses the menu bar's 24 at the top and the Dock's 60 at the bottom: 900 -
    // 24 - 60 = 816.
    EXPECT_EQ(primary.area, (DisplayArea{"UUID-PRIMARY", "Built-in", true, Rect(0, 0, 1440, 900), Rect(0, 24, 1440, 816)}));
    // The top edge is measured down from the primary display's top: 900 - (900 + 1080) = -1080.
    // Only the menu bar is taken off here, so the visible height is 1080 - 24 = 1056, starting at
    // -1056.
    EXPECT_EQ(above.area, (DisplayArea{"UUID-ABOVE", "External", false, Rect(0, -1080, 1920, 1080),
                                       Rect(0, -1056, 1920, 1056)}));
    EXPECT_EQ(above.displayID, 2u);
    EXPECT_EQ(above.screen.frame, Rect(0, 900, 1920, 1080));
    EXPECT_EQ(coordinator.areas(), (std::vector<DisplayArea>{primary.area, above.area}));
    EXPECT_EQ(coordinator.mainDisplay()->area.id, "UUID-PRIMARY");

    // The first reading is a starting state and not a change, so it neither calls onChange nor
    // writes to the log.
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(diagnostics.log.entries.empty());
}

TEST_F(Displays, ABurstOfChangesRebuildsOnce0point3SecondsAfterTheLast) {
    coordinator.start();
    mac.desktop.plugDisplay(display(3, std::nullopt, Rect(1440, 0, 1280, 800)), 0);
    // The five posts fall at 0, 0.05, 0.1, 0.15 and 0.2 seconds, and the clock then stands at
    // 0.25. Each one restarts the wait; each is also announced, hence willChange is 5 while the
    // list still has its two old entries.
    for (int i = 0; i < 5; ++i) {
        postScreenChange();
        mac.loop.advance(0.05);
    }
    EXPECT_EQ(willChange, 5);
    EXPECT_EQ(coordinator.displays.size(), 2u);

    // The last change came at 0.2 s: nothing until 0.5 s.
    mac.loop.advance(0.24);
    EXPECT_EQ(changed, 0);
    mac.loop.advance(0.02);
    EXPECT_EQ(changed, 1);
    // A display without a UUID is named after its number.
    EXPECT_EQ(ids(), (std::vector<std::string>{"UUID-PRIMARY", "UUID-ABOVE", "display-3"}));
    ASSERT_EQ(diagnostics.log.entries.size(), 1u);
    EXPECT_EQ(diagnostics.log.entries[0].message, "displays changed: 3");
    EXPECT_EQ(diagnostics.log.entries[0].level, DiagnosticsEntry::Level::info);
}

TEST_F(Displays, LookupByIdForgetsADisconnectedDisplay) {
    coordinator.start();
    EXPECT_EQ(coordinator.display("UUID-ABOVE")->displayID, 2u);

    mac.desktop.unplugDisplay(2);
    // Exactly the length of the wait is enough for the rebuild. Until then a lookup may still
    // return the display that was removed.
    mac.loop.advance(0.3);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(coordinator.display("UUID-ABOVE"), std::nullopt);
    EXPECT_EQ(coordinator.display("UUID-PRIMARY")->area.isMain, true);
}

TEST_F(Displays, AScreenWithoutNumberIsLeftOutAndNoneIsMainWhenItIsTheFirst) {
    auto numberless = display(1, "UUID-A", Rect(0, 0, 1440, 900));
    numberless.hasScreenNumber = false;
    mac.desktop.reset({numberless, display(2, "UUID-B", Rect(1440, 0, 1920, 1080))});
    // Called without start() and without a wait: the list is rebuilt before the call returns.
    coordinator.refresh(false);

    ASSERT_EQ(ids(), (std::vector<std::string>{"UUID-B"}));
    EXPECT_FALSE(coordinator.displays[0].area.isMain);
    // Flipped on the first screen's height all the same.
    EXPECT_EQ(coordinator.displays[0].area.frame, Rect(1440, 0, 1920, 1080));
    // No display carries the main flag, so mainDisplay() falls back to the first one listed. It
    // must not be taken to imply isMain.
    EXPECT_EQ(coordinator.mainDisplay()->area.id, "UUID-B");

    // With no screens at all there is nothing to fall back to, so callers of mainDisplay() have to
    // handle an empty result.
    mac.desktop.reset({});
    coordinator.refresh(false);
    EXPECT_TRUE(coordinator.displays.empty());
    EXPECT_EQ(coordinator.mainDisplay(), std::nullopt);
}
