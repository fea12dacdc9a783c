#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Icons.h"

namespace tamsel::platform {

enum class MenuItemState { off, on, mixed };

// Modifier flags of a key equivalent.
namespace KeyModifier {
inline constexpr unsigned shift = 1u << 17;
inline constexpr unsigned control = 1u << 18;
inline constexpr unsigned option = 1u << 19;
inline constexpr unsigned command = 1u << 20;
}  // namespace KeyModifier

// One entry of a menu model. Menus are built afresh for every showing; an item's action is its
// `handler`, which the presenter calls after the menu has closed.
struct MenuItem {
    enum class Kind { item, separator, header };

    Kind kind = Kind::item;
    std::string title;
    bool boldTitle = false;
    std::string symbolName;     // a platform symbol shown before the title, or empty
    std::optional<Image> icon;  // a 16x16 image, instead of a symbol
    bool enabled = true;
    MenuItemState state = MenuItemState::off;
    std::string toolTip;
    std::string keyEquivalent;
    unsigned keyEquivalentModifiers = KeyModifier::command;
    std::string representedObject;
    std::vector<MenuItem> submenu;
    std::function<void()> handler;

    static MenuItem separator() {
        MenuItem item;
        item.kind = Kind::separator;
        item.enabled = false;
        return item;
    }
    // A disabled plain title.
    static MenuItem header(std::string title) {
        MenuItem item;
        item.kind = Kind::header;
        item.title = std::move(title);
        item.enabled = false;
        return item;
    }
    bool hasSubmenu() const { return !submenu.empty(); }
};

enum class MenuAppearance { aqua, darkAqua };

struct Menu {
    std::vector<MenuItem> items;
    bool autoenablesItems = false;
    std::optional<MenuAppearance> appearance;  // none: the system's
    // The menu's delegate: called as it opens and after it has closed.
    std::function<void()> onWillOpen;
    std::function<void()> onDidClose;

    // The item at a path of titles ("Move to" > "Display 2"); none when a title is missing.
    const MenuItem* find(const std::vector<std::string_view>& titles) const {
        const std::vector<MenuItem>* level = &items;
        const MenuItem* found = nullptr;
        for (const auto title : titles) {
            found = nullptr;
            for (const auto& item : *level)
                if (item.kind == MenuItem::Kind::item && item.title == title) {
                    found = &item;
                    break;
                }
            if (!found) return nullptr;
            level = &found->submenu;
        }
        return found;
    }
};

}  // namespace tamsel::platform
