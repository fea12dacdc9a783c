/*
 * Connects the hidden-icons popup to its actions. Installing sets two callbacks: one handles a
 * chosen entry, the other builds the right-click menu, whose single item adds the entry to the
 * pinned list in the settings. The callbacks are tied to a token this object owns, so they do
 * nothing once it is gone.
 */
#include "app/shell/HiddenIconsHooks.h"

#include <algorithm>

#include "app/shell/PopupSet.h"
#include "app/shell/SettingsApplier.h"
#include "app/shell/ShellServices.h"
#include "app/shell/Weakly.h"
#include "app/tracking/LaunchHelpers.h"
#include "core/Localization.h"

namespace tamsel {

HiddenIconsHooks::HiddenIconsHooks(const platform::Platform& platform, ShellServices& services, PopupSet& popups)
    : platform_(platform), services_(services), popups_(popups), pending_(*platform.mainLoop) {}

void HiddenIconsHooks::install() {
    TrayPopupSeam& popup = popups_.hiddenIcons();
    popup.onSelect = weakly(alive_, [this](const std::string& id, bool isApplication) { selected(id, isApplication); });
    popup.menuForEntry = weaklyOr(alive_, std::optional<platform::Menu>(),
                                  [this](const std::string& id) { return entryMenu(id); });
}

void HiddenIconsHooks::selected(const std::string& id, bool isApplication) {
    popups_.hiddenIcons().close();
    if (isApplication) {
        openApplication(platform_, id);
        return;
    }
    // Pressed only once the popup is gone, so the item's own menu does not open under it.
    pending_.after(pressDelay, [this, id] { services_.menuBarExtras().press(id); });
}

std::optional<platform::Menu> HiddenIconsHooks::entryMenu(const std::string& id) {
    // An entry that the menu-bar extras do not list gets no menu, so only listed ones can be
    // pinned from here.
    if (!services_.menuBarExtras().lists(id)) return std::nullopt;
    platform::Menu menu;
    // Automatic enabling is off, so the item's own enabled state decides.
    menu.autoenablesItems = false;
    menu.appearance = SettingsApplier::menuAppearance(services_.store().settings());
    platform::MenuItem pin;
    pin.title = tr("Show icon on the taskbar");
    pin.handler = weakly(alive_, [this, id] { pinMenuBarExtra(id); });
    menu.items.push_back(std::move(pin));
    return menu;
}

void HiddenIconsHooks::pinMenuBarExtra(const std::string& id) {
    // Works on a copy and stores it whole. An id already pinned returns before the store, so
    // choosing it twice neither adds a duplicate nor writes the settings again.
    TaskbarSettings settings = services_.store().settings();
    auto& pinned = settings.trayPinnedExtras;
    if (std::find(pinned.begin(), pinned.end(), id) != pinned.end()) return;
    pinned.push_back(id);
    services_.store().setSettings(std::move(settings));
}

}  // namespace tamsel
