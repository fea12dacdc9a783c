#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/PopupSet.h"
#include "app/shell/SettingsNavigation.h"
#include "app/shell/ShellServices.h"
#include "app/tracking/DisplayInfo.h"
#include "platform/Menu.h"
#include "platform/Platform.h"

namespace tamsel {

// What the status item offers while the taskbar is off: its menu, made afresh at each opening,
// and its text, the meter's CPU and memory use while the meter samples. Main thread.
class StatusMenu {
public:
    // The coordinator's own commands the menu runs.
    struct Commands {
        std::function<void(std::vector<platform::MenuItem>& menu, const DisplayArea& display)> arrangementItems;
        std::function<void()> toggleShowDesktop;
        std::function<void()> openTaskManager;
        std::function<void(SettingsTab tab)> openSettings;
        std::function<void()> quit;
    };

    StatusMenu(const platform::Platform& platform, ShellServices& services, PopupSet& popups, Commands commands);

    platform::Menu buildStatusMenu();
    // None while the meter does not sample or the taskbar shows.
    std::optional<std::string> statusItemText();

    // The first display whose frame holds the pointer (bottom-left origin), else the main one
    // (marked main, else the first); none without displays.
    static std::optional<DisplayInfo> displayUnderPointer(const std::vector<DisplayInfo>& displays, Point pointer);

private:
    platform::Platform platform_;
    ShellServices& services_;
    PopupSet& popups_;
    Commands commands_;
    // The items' handlers hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
