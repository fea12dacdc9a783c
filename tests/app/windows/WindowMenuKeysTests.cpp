/*
 * Types letters while a simulated menu is open and checks which item runs and which keys still
 * reach the front application. The menu's open and close hooks call menuWillOpen and menuDidClose,
 * between which WindowMenuKeys watches the keyboard. A key that matches an enabled item is
 * swallowed and its handler runs after the menu has closed; other keys pass on.
 */
#include <gtest/gtest.h>

#include "app/windows/WindowMenuKeys.h"
#include "platform/KeyCodes.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

using platform::Event;
using platform::MenuItem;
namespace EventFlag = platform::EventFlag;

// Only for characters that have a key code, since the optional is read without a check.
uint16_t keyFor(char c) { return *platform::KeyCodes::keyCode(c); }

// A menu of lettered items, shown by the simulated presenter; a test types while it is open.
struct MenuKeys : SimTest {
    WindowMenuKeys keys{mac.platform()};
    std::vector<std::string> performed;

    MenuKeys() {
        // The application in front is the one that receives the keys that are not swallowed, which
        // keysReached counts.
        addApp(40, "Front", {window("Doc", {0, 100, 400, 300})});
        mac.desktop.startFrontmost(40);
        mac.record();
    }
    MenuItem item(const std::string& title, const std::string& key, bool enabled = true) {
        MenuItem i;
        i.title = title;
        i.representedObject = key;
        i.enabled = enabled;
        i.handler = [this, title] { performed.push_back(title); };
        return i;
    }
    platform::Menu menu() {
        platform::Menu m;
        m.items = {item("Restore", "r", false), item("Move", "m"), item("Maximize", "x"), MenuItem::separator(),
                   item("Mix", "m"), item("Close", "c")};
        // The hook holds its own copy of the items, because it runs after this function has
        // returned its menu.
        m.onWillOpen = [this, top = m.items] { keys.menuWillOpen(top); };
        m.onDidClose = [this] { keys.menuDidClose(); };
        return m;
    }
    // Opens the menu, types the key while it is open and lets it close without a choice.
    void typeInMenu(char c, uint64_t flags = 0) {
        mac.menus.script([this, c, flags](const platform::Menu&) -> const MenuItem* {
            mac.events.pressKey(keyFor(c), flags);
            // The key has to be handled before the presenter returns, or it would count as typed
            // after the menu closed.
            deliver();
            return nullptr;
        });
        mac.menus.popUp(menu(), {0, 0});
        deliver();
    }
    int keysReached() {
        int n = 0;
        for (const Event& e : mac.events.received(40)) n += e.type == platform::EventType::keyDown;
        return n;
    }
};

TEST_F(MenuKeys, ALetterPerformsTheFirstEnabledItemWithItAfterTheMenuClosed) {
    typeInMenu('x');
    EXPECT_EQ(performed, std::vector<std::string>{"Maximize"});
    typeInMenu('m', EventFlag::shift);
    EXPECT_EQ(performed, (std::vector<std::string>{"Maximize", "Move"})) << "Shift does not matter; the first 'm' wins";
    EXPECT_EQ(keysReached(), 0);
    EXPECT_FALSE(keys.hasTap());
}

TEST_F(MenuKeys, CommandKeysDisabledItemsAndUnknownLettersPass) {
    typeInMenu('m', EventFlag::command);
    typeInMenu('r');
    typeInMenu('q');
    EXPECT_TRUE(performed.empty());
    EXPECT_EQ(keysReached(), 3);
}

TEST_F(MenuKeys, KeysAfterTheMenuClosedAreNotWatched) {
    typeInMenu('q');
    mac.events.pressKey(keyFor('x'));
    deliver();
    EXPECT_TRUE(performed.empty());
    EXPECT_EQ(keysReached(), 2);
}

}  // namespace
}  // namespace tamsel::test
