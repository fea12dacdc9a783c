/*
 * Checks what follows when an entry of the hidden icons popup is chosen or its menu is used. The
 * tests call the callbacks that a launched coordinator has set on the fake popup, then look at the
 * pressed items, the workspace's open requests and the stored settings.
 */
#include <gtest/gtest.h>

#include "app/shell/HiddenIconsHooks.h"
#include "app/tracking/LaunchHelpers.h"
#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

struct HiddenIcons : Coordinator {
    FakePopup& popup() { return *factory.popups.at(ServiceFactorySeam::Popup::hiddenIcons); }
};

TEST_F(HiddenIcons, AChosenItemIsPressedOnlyAfterThePopupClosed) {
    launch();
    // The flag tells the two kinds of entry apart: false for a listed item, true for a companion
    // application.
    popup().onSelect("com.example.sync|a", false);
    EXPECT_FALSE(popup().visible);
    EXPECT_TRUE(factory.extras->pressed.empty()) << "not while the popup shows";
    advance(mac, HiddenIconsHooks::pressDelay);
    EXPECT_EQ(factory.extras->pressed, (std::vector<std::string>{"com.example.sync|a"}));
}

TEST_F(HiddenIcons, AChosenCompanionApplicationOpensAtOnce) {
    sim::InstalledApp companion;
    companion.bundleID = companionFileManagerID;
    companion.name = "Explorer";
    companion.path = "/Applications/Explorer.app";
    // Installed before launch so that the bundle ID can lead to this path, which the open request
    // must carry.
    mac.desktop.install(companion);
    launch();
    popup().onSelect(companionFileManagerID, true);
    EXPECT_FALSE(popup().visible);
    const auto requests = mac.workspace.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().application, "/Applications/Explorer.app");
    // A press would come late, so checking without moving the clock would prove little.
    advance(mac, 1);
    EXPECT_TRUE(factory.extras->pressed.empty());
}

TEST_F(HiddenIcons, OnlyListedItemsOfferToBeShownOnTheTaskbarOnce) {
    launch();
    // Filled after the launch, so the menu has to consult the list when it is asked for.
    factory.extras->listed = {"com.example.sync|a"};
    EXPECT_FALSE(popup().menuForEntry("org.tamsel.Explorer")) << "a companion application has no menu";
    const auto menu = popup().menuForEntry("com.example.sync|a");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_EQ(menu->items[0].title, "Show icon on the taskbar");
    EXPECT_TRUE(menu->items[0].enabled);
    EXPECT_FALSE(menu->autoenablesItems);

    int published = 0;
    // Connected only now, so whatever the launch published is not counted.
    const auto counted = coordinator->store().published.connect([&] { ++published; });
    menu->items[0].handler();
    EXPECT_EQ(coordinator->store().settings().trayPinnedExtras, (std::vector<std::string>{"com.example.sync|a"}));
    // The same handler runs twice; the id is already pinned, so the list stays at one entry and
    // nothing is published.
    menu->items[0].handler();
    EXPECT_EQ(coordinator->store().settings().trayPinnedExtras.size(), 1u);
    EXPECT_EQ(published, 1) << "pinning it again writes nothing";
}

}  // namespace
}  // namespace tamsel::test
