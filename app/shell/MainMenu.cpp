/*
 * Builds the menu bar as plain data: two helpers fill in the items, and the builder groups them
 * into three menus. Items for the focused window carry just a selector name, while the delegate's
 * items also carry a closure copied from the target.
 */
#include "app/shell/MainMenu.h"

#include "core/Localization.h"

namespace tamsel {

namespace {

MainMenuItem responderItem(std::string_view title, std::string action, std::string key,
                           unsigned modifiers = platform::KeyModifier::command) {
    MainMenuItem item;
    item.title = tr(title);
    item.action = std::move(action);
    item.keyEquivalent = std::move(key);
    item.modifiers = modifiers;
    return item;
}

// Starts from a responder item, so the localized title and the Command default come from there,
// then redirects the item to the delegate.
MainMenuItem delegateItem(std::string_view title, std::string action, std::string key,
                          std::function<void()> handler) {
    MainMenuItem item = responderItem(title, std::move(action), std::move(key));
    item.target = MainMenuItem::Target::delegate;
    item.handler = std::move(handler);
    return item;
}

}  // namespace

MainMenu buildMainMenu(const MainMenuTarget& target) {
    using platform::KeyModifier::command;
    using platform::KeyModifier::shift;

    MainMenu menu;
    menu.menus.push_back({"",
                          {delegateItem("Settings…", "showSettings:", ",", target.showSettings),
                           MainMenuItem::separator(),
                           delegateItem("Quit Tamsel", "quitFromMenu:", "q", target.quitFromMenu)}});
    // The modifiers argument replaces the Command default instead of adding to it, so Redo names
    // both; with shift alone its key would lose Command.
    menu.menus.push_back({tr("Edit"),
                          {responderItem("Undo", "undo:", "z"), responderItem("Redo", "redo:", "z", shift | command),
                           MainMenuItem::separator(), responderItem("Cut", "cut:", "x"),
                           responderItem("Copy", "copy:", "c"), responderItem("Paste", "paste:", "v"),
                           responderItem("Select All", "selectAll:", "a")}});
    menu.menus.push_back({tr("Window"),
                          {responderItem("Close", "performClose:", "w"),
                           responderItem("Minimize", "performMiniaturize:", "m")}});
    return menu;
}

}  // namespace tamsel
