#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/shell/PendingWork.h"
#include "platform/Menu.h"
#include "platform/Platform.h"

namespace tamsel {

class PopupSet;
class ShellServices;

// What the coordinator does with the hidden-icons popup: a chosen entry closes the popup, then
// a companion application opens at once and a menu-bar item is pressed a moment later, once
// the popup is gone; a listed item's right-click menu pins it to the taskbar. Main thread.
class HiddenIconsHooks {
public:
    static constexpr double pressDelay = 0.05;

    HiddenIconsHooks(const platform::Platform& platform, ShellServices& services, PopupSet& popups);
    HiddenIconsHooks(const HiddenIconsHooks&) = delete;
    HiddenIconsHooks& operator=(const HiddenIconsHooks&) = delete;

    // Sets the popup's callbacks (making the popup); they hold the hooks weakly.
    void install();
    // Cancels a press that still waits.
    void stop() { pending_.cancelAll(); }

    void selected(const std::string& id, bool isApplication);
    // "Show icon on the taskbar" for a listed item; none for anything else.
    std::optional<platform::Menu> entryMenu(const std::string& id);
    // Adds the item to the pinned tray items unless it is there.
    void pinMenuBarExtra(const std::string& id);

private:
    platform::Platform platform_;
    ShellServices& services_;
    PopupSet& popups_;
    PendingWork pending_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
