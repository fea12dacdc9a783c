/*
 * Builds the window menu for one window and shows it at a title bar or returns it to the caller.
 * The window's state is read once through accessibility while the menu is built, and decides which
 * items are enabled and which is bold. Each choice runs later through `FrontWindowOps`, with a
 * target captured by value. Both entry points share `showWindowMenu`, and opening and closing are
 * reported to the window menu keys service.
 */
#include "app/shell/WindowMenu.h"

#include <vector>

#include "app/shell/support/MenuPoint.h"
#include "app/tracking/AXHelpers.h"
#include "core/DisplayMove.h"
#include "core/Localization.h"
#include "core/MenuMnemonic.h"
#include "core/ScreenGeometry.h"
#include "core/WindowMenuGeometry.h"
#include "platform/MenuPresenter.h"

namespace tamsel {

using platform::AXAttributeValue;
using platform::MenuItem;
using Target = FrontWindowOps::MenuTarget;

namespace {

// An item whose localized title carries its letter key.
MenuItem windowMenuItem(std::string_view markedUp, std::string symbol, bool enabled, std::function<void()> handler) {
    // The title is translated before the mark is parsed, so each translation can choose its own
    // letter. The letter travels in `representedObject`, while `keyEquivalent` stays empty so that
    // the item shows no shortcut.
    const MenuMnemonic mnemonic(tr(markedUp));
    MenuItem item;
    item.title = mnemonic.title;
    item.representedObject = mnemonic.key.value_or("");
    item.keyEquivalent = "";
    item.symbolName = std::move(symbol);
    item.enabled = enabled;
    item.handler = std::move(handler);
    return item;
}

bool hasElement(platform::Accessibility& ax, const platform::AXUIElement& element, std::string_view attribute) {
    // A failed read and an attribute without an element both count as absent, which leaves the
    // matching item disabled.
    const auto read = ax.copyAttributeValue(element, attribute);
    return read.ok() && read.value.elementValue() != nullptr;
}

bool isSettable(platform::Accessibility& ax, const platform::AXUIElement& element, std::string_view attribute) {
    const auto settable = ax.isAttributeSettable(element, attribute);
    return settable.ok() && settable.value;
}

}  // namespace

WindowMenu::WindowMenu(const platform::Platform& platform, ShellServices& services, BarSet& bars, FrontWindowOps& front,
                       std::function<std::optional<platform::MenuAppearance>()> appearance)
    : platform_(platform), services_(services), bars_(bars), front_(front), appearance_(std::move(appearance)) {}

platform::Menu WindowMenu::showWindowMenu(const platform::AXUIElement& element, int32_t pid) {
    platform::Accessibility& ax = *platform_.accessibility;
    const std::vector<DisplayArea> areas = services_.displays().areas();

    // The window id is none when the registry does not list this element; the menu is still built,
    // but no saved restore frame can then be found.
    Target target{element, pid, services_.windows().windowID(pid, element), false};
    const auto position = axPoint(ax, element, "AXPosition");
    const auto size = axSize(ax, element, "AXSize");
    std::optional<DisplayArea> current;
    if (position && size) current = ScreenGeometry::display(Rect(*position, *size), areas);
    // `current` is set only when position and size were both read, so testing it first also guards
    // the two dereferences. If either read fails, the window counts as not filling its work area.
    const bool fills = current && WindowMenuGeometry::framesMatch(Rect(*position, *size), bars_.workArea(*current),
                                                                  fillsTolerance);
    const bool canMove = isSettable(ax, element, "AXPosition");
    const bool canSize = isSettable(ax, element, "AXSize");
    const bool hasRestoreFrame = target.windowID && front_.restoreFrames().contains(*target.windowID);
    // An unreadable attribute counts as not minimized.
    const bool minimized = axBool(ax, element, "AXMinimized") == true;
    const auto app = services_.apps().instance(pid);
    const bool hidden = app && app->isHidden();
    target.minimizedOrHidden = minimized || hidden;

    // The zoom button is asked about only when nothing else decides.
    bool restorable = target.minimizedOrHidden;
    // A saved frame alone does not enable Restore: the window must also fill its work area, or
    // already be minimized or hidden.
    if (!restorable && fills) restorable = hasRestoreFrame || hasElement(ax, element, "AXZoomButton");

    // Handlers run after this function has returned, possibly after this object is gone. The weak
    // token is checked before `front_` is touched, so a late choice then does nothing.
    auto act = [this](std::function<void(FrontWindowOps&)> work) {
        return [this, token = std::weak_ptr<int>(alive_), work = std::move(work)] {
            if (!token.expired()) work(front_);
        };
    };

    platform::Menu menu;
    // Keeps the `enabled` values set below; with automatic enabling the system would decide them
    // itself.
    menu.autoenablesItems = false;
    // The order matters: the bold default is picked by position, 0 for Restore and 4 for Maximize,
    // so an item inserted before either would shift it.
    std::vector<MenuItem>& items = menu.items;
    items.push_back(windowMenuItem("&Restore", "square.on.square", restorable,
                                   act([target](FrontWindowOps& f) { f.restoreWindow(target); })));
    items.push_back(windowMenuItem("&Move", "", canMove && !fills,
                                   act([target](FrontWindowOps& f) { f.moveWindowWithKeyboard(target); })));
    items.push_back(windowMenuItem("&Size", "", canSize && !fills,
                                   act([target](FrontWindowOps& f) { f.sizeWindowWithKeyboard(target); })));
    items.push_back(windowMenuItem("Mi&nimize", "minus", !minimized && hasElement(ax, element, "AXMinimizeButton"),
                                   act([target](FrontWindowOps& f) { f.minimizeWindow(target); })));
    items.push_back(windowMenuItem("Ma&ximize", "square", canSize && !fills,
                                   act([target](FrontWindowOps& f) { f.maximizeFromMenu(target); })));
    (target.minimizedOrHidden || fills ? items[0] : items[4]).boldTitle = true;

    // With a single display there is nowhere to move to, so the submenu is left out.
    if (areas.size() >= 2) {
        MenuItem parent;
        parent.title = tr("Move to Display");
        for (const DisplayArea& display : DisplayMove::sortedDisplays(areas)) {
            MenuItem item;
            item.title = display.name;
            // The display the window is on is disabled. When that display is unknown, every entry
            // is enabled as long as the position can be set.
            item.enabled = canMove && (!current || current->id != display.id);
            item.handler = act([target, display](FrontWindowOps& f) { f.moveWindowFromMenu(target, display); });
            parent.submenu.push_back(std::move(item));
        }
        items.push_back(std::move(parent));
    }
    items.push_back(MenuItem::separator());
    items.push_back(windowMenuItem("&Close", "xmark", hasElement(ax, element, "AXCloseButton"),
                                   act([target](FrontWindowOps& f) { f.closeWindow(target); })));

    WindowMenuKeysSeam& keys = services_.windowMenuKeys();
    // The items are copied here, so this must come after the last one is added. The service is
    // captured by reference and has to outlive the menu.
    menu.onWillOpen = [&keys, top = menu.items] { keys.menuWillOpen(top); };
    menu.onDidClose = [&keys] { keys.menuDidClose(); };
    return menu;
}

void WindowMenu::showTitleBarWindowMenu(const platform::AXUIElement& element, int32_t pid, Point point) {
    platform::Accessibility& ax = *platform_.accessibility;
    // The window is made main and raised before its application comes to the front. The results
    // are not checked: the menu appears even if the application refuses.
    ax.setAttributeValue(element, "AXMain", AXAttributeValue::boolean(true));
    ax.performAction(element, "AXRaise");
    const platform::AXUIElement app = ax.createApplication(pid);
    // Set before the write below, so that an unresponsive application holds up the menu no longer
    // than this timeout.
    ax.setMessagingTimeout(app, FrontWindowOps::messagingTimeout);
    ax.setAttributeValue(app, "AXFrontmost", AXAttributeValue::boolean(true));

    platform::Menu menu = showWindowMenu(element, pid);
    menu.appearance = appearance_ ? appearance_() : std::nullopt;
    platform_.menus->popUp(menu, MenuPoint::fromGlobal(point, platform_.screens));
}

std::optional<platform::Menu> WindowMenu::windowMenu(const std::string& windowID) {
    // Without the permission the menu could act on nothing.
    if (!services_.permission().isTrusted()) return std::nullopt;
    // Looked up anew from the id, so a window that has since gone gives no menu. Unlike the
    // title-bar path, this neither raises the window nor pops the menu up.
    const auto window = services_.windows().window(windowID);
    if (!window) return std::nullopt;
    platform::Menu menu = showWindowMenu(window->element, window->record.processID);
    menu.appearance = appearance_ ? appearance_() : std::nullopt;
    return menu;
}

}  // namespace tamsel
