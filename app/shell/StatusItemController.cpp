/*
 * Keeps at most one status bar item, whose existence is the visible state: showing creates it,
 * hiding removes it, while the text and the menu outlive it. A text set while hidden is stored and
 * applied at the next showing. The menu's items come from `buildMenu` and are replaced at each
 * update.
 */
#include "app/shell/StatusItemController.h"

#include "platform/Icons.h"

namespace tamsel {

StatusItemController::StatusItemController(const platform::Platform& platform) : platform_(platform) {
    menu_.autoenablesItems = false;
}

// The item's callback holds a bare `this` and the item points at `menu_`, so it is removed before
// either is gone.
StatusItemController::~StatusItemController() { setVisible(false); }

void StatusItemController::setVisible(bool visible) {
    if (visible == isVisible()) return;
    if (!visible) {
        platform_.statusBar->removeStatusItem(item_);
        item_.reset();
        return;
    }
    item_ = platform_.statusBar->statusItem(platform::StatusBar::variableLength);
    if (platform::StatusBarButton* button = item_->button()) {
        button->setImage(platform_.icons->symbol(symbolName).value_or(platform::Image{}), "Tamsel", true);
        button->setImagePosition(platform::ImagePosition::imageLeading);
        applyTitle(*button);
        button->setToolTip("Tamsel");
    }
    item_->setMenu(&menu_, [this] { menuNeedsUpdate(); });
}

void StatusItemController::setText(std::optional<std::string> text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (!item_) return;
    if (platform::StatusBarButton* button = item_->button()) applyTitle(*button);
}

// The meter's digits keep one width, so the item does not jitter as they change.
void StatusItemController::applyTitle(platform::StatusBarButton& button) const {
    button.setTitle(text_.value_or(""));
    button.setFont({platform::systemFontSize(platform::ControlSize::small), true});
}

void StatusItemController::menuNeedsUpdate() {
    menu_.items.clear();
    if (!buildMenu) return;
    platform::Menu fresh = buildMenu();
    // Only the items move over: `menu_` must stay the same object, since the item holds its
    // address.
    for (auto& item : fresh.items) menu_.items.push_back(std::move(item));
}

}  // namespace tamsel
