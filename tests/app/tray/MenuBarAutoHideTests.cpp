/*
 * Checks how the menu bar's auto-hide setting is changed, put back and applied again at launch.
 * Two defaults domains take part: the global one holds the live value, the application's own holds
 * the wish and the value found before the first change. Setting records both and posts a
 * notification when the live value really changes; restoring writes the saved value back and drops
 * it; reapplying brings a kept wish back. The tests follow the stored values, the posted
 * notifications and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/MenuBarAutoHide.h"
#include "platform/sim/SimMac.h"

namespace tamsel {
namespace {

struct MenuBarAutoHideFixture : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    MenuBarContext context{mac.platform(), diagnostics};

    MenuBarAutoHideFixture() { mac.record(); }
    sim::SimDefaults::Domain& global() { return mac.defaults.simDomain(platform::DefaultsDomain::global); }
    platform::UserDefaults& own() { return mac.defaults.standard(); }
    size_t posts() const {
        size_t n = 0;
        // Each comparison adds 1 or 0, so postings under other names are not counted.
        for (const auto& posted : mac.distributedNotifications.posted())
            n += posted.name == platform::NotificationName::menuBarHidingChanged;
        return n;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& entry : diagnostics.log.entries) result.push_back(entry.message);
        return result;
    }
};

TEST_F(MenuBarAutoHideFixture, SettingTheWishSavesTheEarlierValueOnceAndPostsOnlyRealChanges) {
    menuBarSetAutoHide(context, true);
    EXPECT_EQ(own().boolValue(menuBarOriginalKey).value, false);
    EXPECT_EQ(global().boolValue(menuBarHidingKey).value, true);
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"menu bar auto-hide true"}));
    // The simulated menu bar follows the posted change.
    mac.loop.runUntilIdle();
    EXPECT_TRUE(mac.desktop.menuBarAutohides());

    menuBarSetAutoHide(context, false);
    // The live value was true just before this second call, so saving again would have replaced
    // the original false with true.
    EXPECT_EQ(own().boolValue(menuBarOriginalKey).value, false);
    EXPECT_EQ(global().boolValue(menuBarHidingKey).value, false);
    EXPECT_EQ(posts(), 2u);

    // False over an absent value writes and posts nothing but still records the wish.
    global().unstore(menuBarHidingKey);
    // Taken after the value is removed, so that the removal itself cannot be mistaken for a write
    // by the call under test.
    const size_t writes = global().writeCount();
    menuBarSetAutoHide(context, false);
    EXPECT_EQ(global().writeCount(), writes);
    EXPECT_EQ(posts(), 2u);
    EXPECT_EQ(own().boolValue(menuBarDesiredKey).value, false);
    EXPECT_EQ(messages().back(), "menu bar auto-hide false");
}

TEST_F(MenuBarAutoHideFixture, PuttingBackWritesTheSavedValueAndForgetsIt) {
    // Nothing saved: only the wish goes, when asked.
    own().set(menuBarDesiredKey, true);
    // The second argument says whether the wish survives: false drops it here, true keeps it
    // further down.
    menuBarRestore(context, false);
    EXPECT_FALSE(own().object(menuBarDesiredKey));
    EXPECT_TRUE(messages().empty());

    menuBarSetAutoHide(context, true);
    EXPECT_TRUE(menuBarDiffersFromOriginal(context));
    menuBarRestore(context, true);
    EXPECT_EQ(global().boolValue(menuBarHidingKey).value, false);
    EXPECT_FALSE(menuBarReadOriginal(context));
    EXPECT_EQ(own().boolValue(menuBarDesiredKey).value, true);
    EXPECT_EQ(messages().back(), "menu bar restored");
    EXPECT_FALSE(menuBarDiffersFromOriginal(context));

    // The kept wish comes back at the next launch, saving afresh.
    menuBarReapplyAtLaunch(context);
    EXPECT_EQ(global().boolValue(menuBarHidingKey).value, true);
    // The restore left the live value false, so false is what the reapplied wish saves before it
    // writes true.
    EXPECT_EQ(menuBarReadOriginal(context), false);
    EXPECT_EQ(messages().back(), "menu bar applied again at launch: true");
}

TEST_F(MenuBarAutoHideFixture, ReapplyingAWishTheLiveValueMeetsDoesNothing) {
    // No live value is stored, and an absent one counts as false, so a wish of false is already
    // met.
    own().set(menuBarDesiredKey, false);
    menuBarReapplyAtLaunch(context);
    own().set(menuBarDesiredKey, std::string("true"));  // no flag: no wish
    menuBarReapplyAtLaunch(context);
    EXPECT_EQ(posts(), 0u);
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(menuBarReadOriginal(context));
}

TEST_F(MenuBarAutoHideFixture, DiffersOnlyWhenAValueIsSaved) {
    global().store(menuBarHidingKey, true);
    EXPECT_FALSE(menuBarDiffersFromOriginal(context));
    own().set(menuBarOriginalKey, true);
    EXPECT_FALSE(menuBarDiffersFromOriginal(context));
    // The saved value is true. A live value of true matches it, but a string is read as false and
    // therefore differs.
    global().store(menuBarHidingKey, std::string("yes"));  // no flag: false
    EXPECT_TRUE(menuBarDiffersFromOriginal(context));
}

}  // namespace
}  // namespace tamsel
