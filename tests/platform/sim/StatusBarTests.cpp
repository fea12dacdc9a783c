#include <gtest/gtest.h>

#include <vector>

#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

// One 1440 × 900 display with a menu bar of 24 pt, and an application whose menu-bar item
// stands at x 1200.
constexpr const char* statusBarScenario = R"({
  "displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}}],
  "running": [
    {"pid": 40, "bundleID": "com.example.sync", "name": "Sync", "policy": "accessory",
     "menuBarExtras": [{"identifier": "sync.status", "frame": {"x": 1200, "y": 0, "width": 28, "height": 24}}]}
  ]
})";

struct StatusBarItems : test::SimTest {
    StatusBarItems() : test::SimTest(statusBarScenario) {}

    std::shared_ptr<platform::StatusItem> makeItem(const std::string& title) {
        auto item = mac.statusBar.statusItem(platform::StatusBar::variableLength);
        if (auto* button = item->button()) {
            button->setImage(*mac.icons.symbol("gearshape"), "Gear", true);
            button->setImagePosition(platform::ImagePosition::imageLeading);
            button->setTitle(title);
        }
        return item;
    }
    Rect frameOf(size_t index) { return mac.desktop.statusItems().at(index).frame.value_or(Rect{}); }
    void click(const Rect& frame) {
        mac.events.click({frame.midX(), frame.midY()});
        settle();
    }
};

// Items stand left of the other applications' items, the newest leftmost, as wide as what they
// show.
TEST_F(StatusBarItems, ItemsStandLeftOfTheOtherApplicationsItemsNewestLeftmost) {
    auto first = makeItem("");
    auto second = makeItem("12% · 46%");
    ASSERT_EQ(mac.desktop.statusItems().size(), 2u);
    const Rect a = frameOf(0), b = frameOf(1);
    EXPECT_EQ(a.maxX(), 1200);
    EXPECT_EQ(b.maxX(), a.minX());
    EXPECT_EQ(a.minY(), 0);
    EXPECT_EQ(a.height(), 24);
    EXPECT_GT(b.width(), a.width()) << "the title takes room";

    mac.statusBar.removeStatusItem(first);
    ASSERT_EQ(mac.desktop.statusItems().size(), 1u);
    EXPECT_EQ(frameOf(0).maxX(), 1200) << "the others close up";
    // A removed item changes nothing any more.
    first->button()->setTitle("gone");
    EXPECT_EQ(mac.desktop.statusItems().size(), 1u);
}

// A click runs the menu's update first, then shows the menu below the item; without a menu, or
// while the hidden menu bar is away, nothing opens; the press never reaches another application.
TEST_F(StatusBarItems, AClickUpdatesTheMenuAndShowsItBelowTheItem) {
    auto item = makeItem("");
    platform::Menu menu;
    const Rect frame = frameOf(0);
    click(frame);
    EXPECT_TRUE(mac.menus.shown.empty()) << "no menu yet";

    int updates = 0;
    item->setMenu(&menu, [&] {
        ++updates;
        menu.items = {platform::MenuItem::header("Update " + std::to_string(updates))};
    });
    mac.menus.dismiss();
    const int32_t front = mac.desktop.frontmostPID();
    click(frame);
    ASSERT_EQ(mac.menus.shown.size(), 1u);
    EXPECT_EQ(mac.menus.shown[0].menu.items.at(0).title, "Update 1");
    EXPECT_EQ(mac.menus.shown[0].location.x, frame.minX());
    EXPECT_EQ(mac.menus.shown[0].location.y, 900 - 24);
    EXPECT_EQ(mac.desktop.frontmostPID(), front) << "nothing else came forward";

    mac.setMenuBarAutohides(true);
    settle();
    click(frame);
    EXPECT_EQ(updates, 1);
}

// An item the system gives no button takes no room.
TEST_F(StatusBarItems, AnItemWithoutAButtonTakesNoRoom) {
    mac.statusBar.givesNoButton = true;
    auto item = mac.statusBar.statusItem(platform::StatusBar::variableLength);
    EXPECT_EQ(item->button(), nullptr);
    ASSERT_EQ(mac.desktop.statusItems().size(), 1u);
    EXPECT_FALSE(mac.desktop.statusItems()[0].frame);
}

}  // namespace
