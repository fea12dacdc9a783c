/*
 * Runs the poll of the Quick Look panel on a simulated loop, against a fake source whose panel the
 * test sets by hand and whose reads are counted. Time passes only through advance, so a read
 * happens just when a test lets one fall due. The callback feeds a counter, which tells a reported
 * change from a read that found the same panel.
 */
#include <gtest/gtest.h>

#include "app/shell/QuickLookPoll.h"
#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

struct Poll : ::testing::Test {
    sim::SimMac mac;
    FakeQuickLook source;
    QuickLookPoll poll{mac.loop, source};
    int changes = 0;
    Poll() {
        poll.onChange = [this] { ++changes; };
    }
};

TEST_F(Poll, ReportsThePanelOnlyWhenItChanges) {
    poll.setQuickLookTimer(true);
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_EQ(changes, 0);
    source.panel = QuickLookPanel{900, "report.pdf", true, 7};
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_EQ(changes, 1);
    mac.loop.advance(3 * QuickLookPoll::interval);
    EXPECT_EQ(changes, 1);
    source.panel->title = "notes.txt";
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_EQ(changes, 2);
    ASSERT_TRUE(poll.panel());
    EXPECT_EQ(poll.panel()->title, "notes.txt");
    source.panel.reset();
    mac.loop.advance(QuickLookPoll::interval);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(poll.panel(), std::nullopt);
}

TEST_F(Poll, StoppingForgetsThePanelAndReadsNoMore) {
    poll.setQuickLookTimer(true);
    mac.loop.advance(0.3);
    poll.setQuickLookTimer(true);  // an unchanged wish keeps the rhythm
    source.panel = QuickLookPanel{900, "report.pdf", false, 7};
    mac.loop.advance(0.2);
    // The one read found a panel set after 0.3 s, so it came later. Had the repeated call
    // restarted the timer, 0.2 s would not have reached it.
    EXPECT_EQ(source.reads, 1);
    EXPECT_TRUE(poll.panel());

    poll.setQuickLookTimer(false);
    EXPECT_FALSE(poll.isRunning());
    EXPECT_EQ(poll.panel(), std::nullopt);
    EXPECT_EQ(changes, 2);
    mac.loop.advance(5);
    EXPECT_EQ(source.reads, 1);
    poll.setQuickLookTimer(false);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace tamsel::test
