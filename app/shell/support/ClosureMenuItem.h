#pragma once

#include <functional>
#include <string>

#include "platform/Menu.h"

namespace tamsel {

// The menu item of every menu the program builds: enabled, state off, and its action runs the
// stored closure.
struct ClosureMenuItem : platform::MenuItem {
    ClosureMenuItem(std::string title, std::string keyEquivalent, std::function<void()> handler) {
        this->title = std::move(title);
        this->keyEquivalent = std::move(keyEquivalent);
        this->handler = std::move(handler);
        enabled = true;
        state = platform::MenuItemState::off;
    }

    // The item's action.
    void run() const {
        if (handler) handler();
    }
};

}  // namespace tamsel
