/*
 * Checks EventTap against simulated keyboard events: which types its mask watches, whether the
 * handler's answer swallows an event, and what is left after a tap ends. The fixture puts one
 * application in front and counts what reaches it, so a swallowed event shows up as a missing one.
 * Injected events take effect at deliver().
 */
#include <gtest/gtest.h>

#include "app/windows/EventTap.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

using platform::EventType;

struct Tap : SimTest {
    Tap() {
        addApp(10, "Front", {window("Doc", {0, 100, 400, 300})});
        mac.desktop.startFrontmost(10);
        mac.record();
    }
    std::vector<EventType> handled;
    std::unique_ptr<EventTap> make(std::vector<EventType> types, bool swallow = true) {
        return EventTap::create(mac.events, types, [this, swallow](EventType type, const platform::Event&) {
            handled.push_back(type);
            return swallow;
        });
    }
    size_t received() const { return mac.events.received(10).size(); }
};

TEST_F(Tap, MasksIgnoreTypesPastTheMaskWidth) {
    EXPECT_EQ(EventTap::mask({}), 0u);
    // Each type sets the bit of its own number, here 10 and 12. A type whose number does not fit
    // in the mask adds nothing.
    EXPECT_EQ(EventTap::mask({EventType::keyDown, EventType::flagsChanged}), (1u << 10) | (1u << 12));
    EXPECT_EQ(EventTap::mask({EventType::tapDisabledByTimeout}), 0u);
}

TEST_F(Tap, SwallowsWhatTheHandlerSaysAndReenablesAfterTheSystemSwitchedItOff) {
    auto tap = make({EventType::keyDown});
    ASSERT_TRUE(tap);
    mac.events.pressKey(0);
    deliver();
    EXPECT_EQ(handled, (std::vector<EventType>{EventType::keyDown}));
    // One key press is a key-down and a key-up.
    EXPECT_EQ(received(), 1u) << "the key-up is not watched";

    mac.events.disableTaps(EventType::tapDisabledByTimeout);
    deliver();
    EXPECT_EQ(handled.size(), 1u) << "the notification never reaches the handler";
    mac.events.pressKey(0);
    deliver();
    EXPECT_EQ(handled.size(), 2u);
}

TEST_F(Tap, InvalidatedOrDroppedTapsPassEverythingAndLeaveNothingLive) {
    auto tap = make({EventType::keyDown});
    mac.events.pressKey(0);  // still on its way when the tap goes
    tap->invalidate();
    tap->invalidate();
    deliver();
    EXPECT_TRUE(handled.empty());
    // Both halves arrive, although the handler would have swallowed the key-down.
    EXPECT_EQ(received(), 2u);
    EXPECT_EQ(mac.events.liveTapCount(), 0u);

    make({EventType::keyDown});  // dropped at once
    EXPECT_EQ(mac.events.liveTapCount(), 0u);
    mac.events.pressKey(0);
    deliver();
    // Two from the first press and two from this one.
    EXPECT_EQ(received(), 4u);

    mac.events.setTapsRefused(true);
    EXPECT_FALSE(make({EventType::keyDown}));
}

}  // namespace
}  // namespace tamsel::test
