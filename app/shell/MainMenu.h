#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Menu.h"

namespace tamsel {

// The application's main menu bar as a model. It gives the program's own windows (settings,
// onboarding, What's New, Task Manager) the standard editing and window key equivalents, the
// settings shortcut and the quit command; the program's menu bar presenter shows it.
struct MainMenuItem {
    // Who performs the action: the application delegate, or the focused window's responder
    // chain (the presenter maps those actions onto the focused widget).
    enum class Target { delegate, firstResponder };

    bool isSeparator = false;
    std::string title;
    std::string action;  // the action's selector name: "showSettings:", "undo:", ...
    std::string keyEquivalent;
    unsigned modifiers = platform::KeyModifier::command;
    Target target = Target::firstResponder;
    std::function<void()> handler;  // set on the delegate's items

    static MainMenuItem separator() {
        MainMenuItem item;
        item.isSeparator = true;
        return item;
    }
};

struct MainMenuEntry {
    std::string title;  // empty for the application menu
    std::vector<MainMenuItem> items;
};

struct MainMenu {
    std::vector<MainMenuEntry> menus;
};

// The actions of the delegate that the main menu targets.
struct MainMenuTarget {
    std::function<void()> showSettings;
    std::function<void()> quitFromMenu;
};

// A new menu bar: the application menu, "Edit" and "Window", titles localized. The "Window"
// menu is not the application's window menu and there is no Help menu.
MainMenu buildMainMenu(const MainMenuTarget& target);

}  // namespace tamsel
