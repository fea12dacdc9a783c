/*
 * Runs DockBadges against the simulated Mac and checks how tile URLs become map keys, when the
 * badge map is read again, and when a change is published. The timed tests alter a tile, the
 * accessibility trust or the Dock itself, move the simulated clock with advance, then compare the
 * map and the count of publications. A change shows up only at the next 3 second refresh, so the
 * clock has to move before the map is checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/tray/DockBadges.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

using Badges = std::map<std::string, std::string>;

struct DockBadgesTest : test::SimTest {
    DockBadges badges{mac.platform()};
    int published = 0;
    // Declared last because it uses both members above: members are destroyed in reverse order, so
    // the connection goes before the counter and the signal it refers to.
    Signal<>::ScopedConnection counted = badges.published.connect([this] { ++published; });
};

}  // namespace

TEST(DockBadgesPaths, TilePathsAreStandardized) {
    const struct {
        const char* url;
        const char* path;
    } cases[] = {
        {"file:///Applications/Mail.app/", "/Applications/Mail.app"},
        {"file:///Applications/Mail.app", "/Applications/Mail.app"},
        {"file:///Applications/Utilities/../Mail.app/./", "/Applications/Mail.app"},
        {"file:///Applications/Visual%20Studio%20Code.app/", "/Applications/Visual Studio Code.app"},
        {"file://localhost/Applications/Mail.app/", "/Applications/Mail.app"},
        {"file:///", "/"},
    };
    // The path is the key of the badge map, so the spellings of one location must end in one
    // string. For example "/Applications/Utilities/../Mail.app/./" folds to
    // "/Applications/Mail.app", while the root keeps its only slash.
    for (const auto& c : cases) EXPECT_EQ(DockBadges::tilePath(c.url), c.path) << c.url;
}

TEST_F(DockBadgesTest, ReadsTheLabelsOfTheDocksTilesEvery3Seconds) {
    sim::SimApp mail = test::app(40, "Mail");
    mail.dockBadge = "3";
    addApp(mail);
    addApp(41, "Notes");
    sim::SimApp quiet = test::app(42, "Quiet");
    // An empty label counts as no badge, so Quiet must never appear in the map.
    quiet.dockBadge = "";
    addApp(quiet);
    // Tiles before the running applications': one without a location, one for Mail again.
    mac.desktop.setExtraDockTiles({{std::nullopt, "Stack", {}, "7"}, {std::string("/Applications/Mail.app"), "Mail", {}, "1"}});

    badges.start();
    EXPECT_EQ(badges.badges(), (Badges{{"/Applications/Mail.app", "3"}})) << "a later tile replaces an earlier one";
    EXPECT_EQ(published, 1);

    mac.desktop.setDockBadge(41, "12");
    // Stops just short of the 3 second period; the 0.1 that follows completes it and brings the
    // new label in.
    advance(2.9);
    EXPECT_EQ(published, 1);
    advance(0.1);
    EXPECT_EQ(badges.badges(), (Badges{{"/Applications/Mail.app", "3"}, {"/Applications/Notes.app", "12"}}));
    EXPECT_EQ(published, 2);
    advance(6);
    EXPECT_EQ(published, 2) << "unchanged refreshes publish nothing";

    badges.start();
    advance(3);
    EXPECT_EQ(published, 2) << "starting again replaces the timer";
    // Mail's own tile loses its badge; the earlier tile for the same bundle still has one.
    mac.desktop.setDockBadge(40, std::nullopt);
    // The refresh builds the map anew: with no label on Mail's own tile, the "1" of the earlier
    // tile is no longer replaced.
    advance(3);
    EXPECT_EQ(badges.badges(), (Badges{{"/Applications/Mail.app", "1"}, {"/Applications/Notes.app", "12"}}));

    badges.stop();
    mac.desktop.setDockBadge(41, "13");
    advance(6);
    EXPECT_EQ(badges.badges().at("/Applications/Notes.app"), "12") << "stopped: no more reads";
}

TEST_F(DockBadgesTest, WithoutTrustOrWithoutTheDockTheBadgesEmptyOnce) {
    sim::SimApp mail = test::app(40, "Mail");
    mail.dockBadge = "3";
    addApp(mail);
    badges.start();
    // Stops the test if nothing was read at first, since the empty map expected later would then
    // prove nothing.
    ASSERT_EQ(badges.badges().size(), 1u);

    mac.record();
    mac.accessibility.setTrusted(false);
    advance(3);
    EXPECT_TRUE(badges.badges().empty());
    EXPECT_EQ(published, 2);
    // Three more refreshes find the map still empty, which is no change and so no publication.
    advance(9);
    EXPECT_EQ(published, 2) << "emptied once";
    mac.accessibility.setTrusted(true);
    advance(3);
    EXPECT_EQ(badges.badges().size(), 1u);

    // Between a relaunch of the Dock and its return.
    mac.desktop.quitDock();
    advance(3);
    EXPECT_TRUE(badges.badges().empty());
    mac.desktop.startDock(mac.desktop.dock(), std::nullopt);
    // The badge returns without another start, so the timer has to outlive the time without a
    // Dock.
    advance(3);
    EXPECT_EQ(badges.badges(), (Badges{{"/Applications/Mail.app", "3"}}));
}
