/*
 * Drives a StatusItemController against a status bar that records, and compares the exact sequence
 * of calls reaching the item and its button. The controller gets this bar through a Platform taken
 * from the simulated Mac with only the status bar exchanged. Items and buttons write into one list
 * on the bar, so the order of creating, decorating, attaching the menu and removing shows in a
 * single comparison. Tests clear the list after setup whose calls they don't check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/StatusItemController.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {

// A status bar that writes down what is done to its items' buttons.
struct RecordingStatusBar : platform::StatusBar {
    // One object plays both the item and its button, so button() can hand out itself and calls on
    // either land in the same list.
    struct Item : platform::StatusItem, platform::StatusBarButton {
        RecordingStatusBar& bar;
        bool hasButton;
        // Not owned: the tests compare this address with that of the controller's menu.
        platform::Menu* menu = nullptr;
        std::function<void()> needsUpdate;
        Item(RecordingStatusBar& bar, bool hasButton) : bar(bar), hasButton(hasButton) {}
        platform::StatusBarButton* button() override { return hasButton ? this : nullptr; }
        // Keeps the callback so that a test can play the opening of the menu by calling
        // needsUpdate.
        void setMenu(platform::Menu* m, std::function<void()> update) override {
            menu = m;
            needsUpdate = std::move(update);
            bar.calls.push_back("menu");
        }
        void setImage(const platform::Image& image, const std::string& description, bool isTemplate) override {
            bar.calls.push_back("image " + image.name + " \"" + description + "\"" + (isTemplate ? " template" : ""));
        }
        void setImagePosition(platform::ImagePosition position) override {
            bar.calls.push_back(position == platform::ImagePosition::imageLeading ? "image leading" : "image elsewhere");
        }
        void setTitle(const std::string& title) override { bar.calls.push_back("title \"" + title + "\""); }
        void setFont(const platform::SystemFont& font) override {
            // A fraction of a point is cut off here: 11.5 would be written as 11.
            bar.calls.push_back("font " + std::to_string(static_cast<int>(font.size)) +
                                (font.monospacedDigits ? " monospaced digits" : ""));
        }
        void setToolTip(const std::string& toolTip) override { bar.calls.push_back("tool tip \"" + toolTip + "\""); }
    };

    std::vector<std::string> calls;
    bool givesButtons = true;
    std::vector<std::shared_ptr<Item>> items;
    std::shared_ptr<platform::StatusItem> statusItem(double length) override {
        calls.push_back(length == variableLength ? "item of variable length" : "item of fixed length");
        // The list shares ownership with the caller, so a test can still reach the item the
        // controller holds.
        items.push_back(std::make_shared<Item>(*this, givesButtons));
        return items.back();
    }
    void removeStatusItem(const std::shared_ptr<platform::StatusItem>& item) override {
        // Matches by identity. "removed" is written even when nothing matched, so a superfluous
        // second removal would show in the calls.
        std::erase_if(items, [&](const auto& i) { return i == item; });
        calls.push_back("removed");
    }
};

struct StatusItemControl : ::testing::Test {
    sim::SimMac mac;
    // Declared before the controller and so destroyed after it: the items refer back to the bar,
    // and the platform points to it.
    RecordingStatusBar bar;
    // Reads mac and bar while the members are being initialized, so it has to stay below both and
    // above the controller that takes it.
    platform::Platform platform = [this] {
        platform::Platform p = mac.platform();
        p.statusBar = &bar;
        return p;
    }();
    StatusItemController controller{platform};
};

TEST_F(StatusItemControl, ShowingMakesTheSymbolItemWithItsMenuOnceAndHidingRemovesIt) {
    // Set before there is an item: the text must be kept and appear as the title once the item is
    // made.
    controller.setText("12% · 46%");
    controller.setVisible(true);
    controller.setVisible(true);
    EXPECT_EQ(bar.calls, (std::vector<std::string>{
                             "item of variable length",
                             "image rectangle.bottomthird.inset.filled \"Tamsel\" template",
                             "image leading",
                             "title \"12% · 46%\"",
                             "font 11 monospaced digits",
                             "tool tip \"Tamsel\"",
                             "menu",
                         }));
    ASSERT_EQ(bar.items.size(), 1u);
    EXPECT_EQ(bar.items[0]->menu, &controller.menu());
    EXPECT_FALSE(controller.menu().autoenablesItems);

    bar.calls.clear();
    controller.setVisible(false);
    controller.setVisible(false);
    EXPECT_EQ(bar.calls, std::vector<std::string>{"removed"});
    EXPECT_FALSE(controller.isVisible());
}

// The title follows the text while the item shows; the same text again does not touch the
// button; without the item only the text is kept.
TEST_F(StatusItemControl, TheTextBecomesTheTitleOnlyWhenItChanges) {
    controller.setVisible(true);
    // Drops the calls made while showing, which include a first title and font.
    bar.calls.clear();
    controller.setText("— · 46%");
    controller.setText("— · 46%");
    controller.setText(std::nullopt);
    // Four calls give two updates. Each update sets the title and then the font again, and no text
    // becomes an empty title.
    controller.setText(std::nullopt);
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"title \"— · 46%\"", "font 11 monospaced digits", "title \"\"",
                                                    "font 11 monospaced digits"}));
    controller.setVisible(false);
    bar.calls.clear();
    controller.setText("5% · 40%");
    EXPECT_TRUE(bar.calls.empty());
    EXPECT_EQ(controller.text(), "5% · 40%");
}

TEST_F(StatusItemControl, AnItemWithoutAButtonStillGetsTheMenu) {
    // button() now returns null, so image, title, font and tool tip have nowhere to go, and the
    // later setText leaves no trace either.
    bar.givesButtons = false;
    controller.setVisible(true);
    controller.setText("1% · 2%");
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"item of variable length", "menu"}));
}

// Each opening replaces the items of the one menu with freshly built ones; before the
// coordinator gives its builder the menu opens empty.
TEST_F(StatusItemControl, EachOpeningRebuildsTheOneMenu) {
    controller.setVisible(true);
    auto& item = *bar.items.at(0);
    item.needsUpdate();
    EXPECT_TRUE(controller.menu().items.empty());

    int built = 0;
    controller.buildMenu = [&] {
        platform::Menu fresh;
        fresh.items = {platform::MenuItem::header("Opening " + std::to_string(++built)), platform::MenuItem::separator()};
        return fresh;
    };
    // Two openings with two entries each: a size of 2 rather than 4 shows that the old entries are
    // replaced, and "Opening 2" that the builder ran each time.
    item.needsUpdate();
    item.needsUpdate();
    ASSERT_EQ(controller.menu().items.size(), 2u);
    EXPECT_EQ(controller.menu().items[0].title, "Opening 2");
    // The item was given the menu's address when it was made, so a rebuild has to fill that object
    // instead of putting another in its place.
    EXPECT_EQ(item.menu, &controller.menu()) << "the same menu object";
}

}  // namespace
