/*
 * Has a launched coordinator fill the power menu, then runs items by title through their handlers.
 * Effects are read from the simulated Mac: posted key events, launched processes, alerts and sent
 * Apple events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

struct PowerMenuItems : Coordinator {
    std::vector<platform::MenuItem> items;
    void SetUp() override { launch().powerMenu(items); }
    // Runs the first item with this title. An unknown title fails the test instead of passing
    // silently.
    void choose(const std::string& title) {
        for (const auto& item : items)
            if (item.title == title) return item.handler();
        ADD_FAILURE() << "no item " << title;
    }
};

TEST_F(PowerMenuItems, OffersTheFiveActionsInOrder) {
    std::vector<std::string> titles;
    for (const auto& item : items) {
        titles.push_back(item.title);
        EXPECT_TRUE(item.enabled);
        EXPECT_EQ(item.state, platform::MenuItemState::off);
        EXPECT_TRUE(item.keyEquivalent.empty());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Sleep", "Lock Screen", "Log Out…", "Restart…", "Shut Down…"}));
}

TEST_F(PowerMenuItems, LockPostsTheShortcutOnceAndSleepAsksNothing) {
    choose("Lock Screen");
    const auto posted = mac.events.posted();
    // Exactly one key down and one key up; the assertion also guards the indexing below.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].event.type, platform::EventType::keyDown);
    EXPECT_EQ(posted[1].event.type, platform::EventType::keyUp);
    for (const auto& p : posted) {
        EXPECT_EQ(p.location, platform::EventTapLocation::hid);
        EXPECT_EQ(p.event.keyCode, 12);
        EXPECT_EQ(p.event.flags, 0x140000u);
    }
    choose("Sleep");
    ASSERT_FALSE(mac.processes.launches.empty());
    EXPECT_EQ(mac.processes.launches.back().executable, "/usr/bin/pmset");
    EXPECT_EQ(mac.processes.launches.back().arguments, std::vector<std::string>{"sleepnow"});
    EXPECT_TRUE(mac.alerts.shown.empty());
}

TEST_F(PowerMenuItems, RestartCancelledSendsNothing) {
    // Queued before the item is chosen, because the handler asks at once. Answer 1 declines, so
    // the question appears but no Apple event follows.
    mac.alerts.answer(1);
    choose("Restart…");
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Restart now?");
    EXPECT_TRUE(mac.appleEvents.sent.empty());
}

TEST_F(PowerMenuItems, ItemsOutlivingTheCoordinatorDoNothing) {
    // The fixture still holds the items, so their handlers run after the coordinator is destroyed
    // and must notice that it is gone.
    coordinator.reset();
    choose("Restart…");  // no alert: an unexpected one would fail the test
    EXPECT_TRUE(mac.appleEvents.sent.empty());
}

}  // namespace
}  // namespace tamsel::test
