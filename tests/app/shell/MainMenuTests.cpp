/*
 * Builds the main menu as plain data and compares it with a table, item by item, including which
 * items carry a handler of their own. A second test builds it in Korean to show that titles are
 * looked up when the menu is built.
 */
#include <gtest/gtest.h>

#include "app/shell/MainMenu.h"
#include "core/Localization.h"

using namespace tamsel;
using platform::KeyModifier::command;
using platform::KeyModifier::shift;
using Target = MainMenuItem::Target;

TEST(MainMenu, MatchesItsTable) {
    int settings = 0, quits = 0;
    const auto menu = buildMainMenu({[&] { ++settings; }, [&] { ++quits; }});

    struct Row {
        size_t menu;
        std::string title, action, key;
        unsigned modifiers;
        Target target;
    };
    // An empty title marks a separator; for such a row only isSeparator is compared.
    const Row separator{};
    const std::vector<std::vector<Row>> expected = {
        {{0, "Settings…", "showSettings:", ",", command, Target::delegate},
         separator,
         {0, "Quit Tamsel", "quitFromMenu:", "q", command, Target::delegate}},
        {{1, "Undo", "undo:", "z", command, Target::firstResponder},
         {1, "Redo", "redo:", "z", shift | command, Target::firstResponder},
         separator,
         {1, "Cut", "cut:", "x", command, Target::firstResponder},
         {1, "Copy", "copy:", "c", command, Target::firstResponder},
         {1, "Paste", "paste:", "v", command, Target::firstResponder},
         {1, "Select All", "selectAll:", "a", command, Target::firstResponder}},
        {{2, "Close", "performClose:", "w", command, Target::firstResponder},
         {2, "Minimize", "performMiniaturize:", "m", command, Target::firstResponder}},
    };

    ASSERT_EQ(menu.menus.size(), 3u);
    EXPECT_EQ(menu.menus[0].title, "");
    EXPECT_EQ(menu.menus[1].title, "Edit");
    EXPECT_EQ(menu.menus[2].title, "Window");
    for (size_t m = 0; m < expected.size(); ++m) {
        const auto& items = menu.menus[m].items;
        // Stops the test on a size mismatch, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(items.size(), expected[m].size()) << m;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& row = expected[m][i];
            EXPECT_EQ(items[i].isSeparator, row.title.empty()) << m << "/" << i;
            if (row.title.empty()) continue;
            EXPECT_EQ(items[i].title, row.title);
            EXPECT_EQ(items[i].action, row.action) << row.title;
            EXPECT_EQ(items[i].keyEquivalent, row.key) << row.title;
            EXPECT_EQ(items[i].modifiers, row.modifiers) << row.title;
            EXPECT_EQ(items[i].target, row.target) << row.title;
            // Delegate items carry a handler to call directly; first responder items must have
            // none and rely on their action name alone.
            EXPECT_EQ(static_cast<bool>(items[i].handler), row.target == Target::delegate) << row.title;
        }
    }

    // Index 1 is the separator, so Settings is item 0 and Quit is item 2.
    menu.menus[0].items[0].handler();
    menu.menus[0].items[2].handler();
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(quits, 1);
}

TEST(MainMenu, TitlesAreLocalized) {
    auto& localization = Localization::shared();
    localization.use("ko");
    const auto menu = buildMainMenu({});
    // The language is shared by the whole process, so it is set back before any check. The titles
    // were fixed during the build and stay Korean.
    localization.use("en");

    EXPECT_EQ(menu.menus[0].items[2].title, "Tamsel 종료");
    EXPECT_EQ(menu.menus[1].title, "편집");
    // Separators count as items: Undo 0, Redo 1, separator 2, Cut 3, Copy 4, Paste 5, Select All
    // 6.
    EXPECT_EQ(menu.menus[1].items[6].title, "전체 선택");
    EXPECT_EQ(menu.menus[2].items[1].title, "최소화");
}
