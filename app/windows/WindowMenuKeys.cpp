/*
 * Turns a typed letter into a choice from the open menu. Opening keeps the items and starts a key
 * tap; a matching key ends the menu's tracking and posts the item's handler to the main loop;
 * closing drops both tap and items, after which no key matches.
 */
#include "app/windows/WindowMenuKeys.h"

#include "core/Text.h"
#include "platform/MenuPresenter.h"
#include "platform/RunLoop.h"

namespace tamsel {

using platform::EventType;

WindowMenuKeys::WindowMenuKeys(const platform::Platform& platform) : platform_(platform) {}

WindowMenuKeys::~WindowMenuKeys() { tap_.reset(); }

void WindowMenuKeys::menuWillOpen(const std::vector<platform::MenuItem>& items) {
    items_ = items;
    tap_.reset();
    std::weak_ptr<int> token = alive_;
    tap_ = EventTap::create(*platform_.events, {EventType::keyDown},
                            [this, token](EventType, const platform::Event& event) {
                                return !token.expired() && handleKey(event);
                            });
}

void WindowMenuKeys::menuDidClose() {
    tap_.reset();
    items_.reset();
}

bool WindowMenuKeys::handleKey(const platform::Event& event) {
    if (!items_) return false;
    if ((event.flags & commandFlags) != 0) return false;
    if (event.characters.empty()) return false;
    const std::vector<std::string> characters = Text::graphemes(event.characters);
    if (characters.empty()) return false;
    // Only the first grapheme counts, lowercased: Shift+C becomes "c". The comparison is exact, so
    // an item's representedObject has to be lowercase to match.
    const std::string key = Text::lowercased(characters.front());
    for (const platform::MenuItem& item : *items_) {
        if (item.kind != platform::MenuItem::Kind::item || !item.enabled || item.representedObject != key) continue;
        // The closure posted below carries its own copy of the handler, because menuDidClose may
        // clear items_ before it runs.
        if (platform_.menus) platform_.menus->cancelTracking();
        // The menu finishes closing before the item acts.
        platform_.mainLoop->post([token = std::weak_ptr<int>(alive_), handler = item.handler] {
            if (!token.expired() && handler) handler();
        });
        return true;
    }
    return false;
}

}  // namespace tamsel
