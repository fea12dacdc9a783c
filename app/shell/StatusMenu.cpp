/*
 * Builds the status item's menu and text from the current state each time it is asked, and caches
 * neither. The menu's commands go three ways: Start to the popups, Show the Taskbar to the
 * settings store, and the rest to the `Commands` given at construction. The text depends on the
 * same showTaskbar setting, so turning the taskbar on makes it none at the next call.
 */
#include "app/shell/StatusMenu.h"

#include <algorithm>

#include "app/shell/Weakly.h"
#include "app/shell/support/ClosureMenuItem.h"
#include "core/Localization.h"
#include "core/ResourceMeterText.h"
#include "platform/Events.h"

namespace tamsel {

StatusMenu::StatusMenu(const platform::Platform& platform, ShellServices& services, PopupSet& popups,
                       Commands commands)
    : platform_(platform), services_(services), popups_(popups), commands_(std::move(commands)) {}

std::optional<DisplayInfo> StatusMenu::displayUnderPointer(const std::vector<DisplayInfo>& displays, Point pointer) {
    // Where frames overlap, the order of the list decides.
    for (const DisplayInfo& display : displays)
        if (display.screen.frame.contains(pointer)) return display;
    const auto main = std::find_if(displays.begin(), displays.end(), [](const DisplayInfo& d) { return d.area.isMain; });
    if (main != displays.end()) return *main;
    if (displays.empty()) return std::nullopt;
    return displays.front();
}

platform::Menu StatusMenu::buildStatusMenu() {
    platform::Menu menu;
    menu.autoenablesItems = false;
    auto& items = menu.items;
    // Each action captures `this`, and a menu item can outlive this object, so the action is bound
    // to `alive_`.
    const auto command = [this](const char* title, std::function<void()> action) {
        return ClosureMenuItem(tr(title), "", weakly(alive_, std::move(action)));
    };
    // Without displays both the arrangement items and their separator are left out, so the menu
    // begins with Start.
    if (const auto display = displayUnderPointer(services_.displays().displays, platform_.events->mouseLocation())) {
        commands_.arrangementItems(items, display->area);
        items.push_back(platform::MenuItem::separator());
    }
    items.push_back(command("Start", [this] { popups_.startMenu().toggle(); }));
    items.push_back(command("Show desktop", [this] { commands_.toggleShowDesktop(); }));
    items.push_back(command("Task Manager", [this] { commands_.openTaskManager(); }));
    items.push_back(platform::MenuItem::separator());
    items.push_back(command("Show the Taskbar", [this] {
        // The settings are copied, changed and set back whole, so the others keep their values.
        TaskbarSettings settings = services_.store().settings();
        settings.showTaskbar = true;
        services_.store().setSettings(settings);
    }));
    items.push_back(command("Tamsel Settings…", [this] { commands_.openSettings(SettingsTab::general); }));
    items.push_back(platform::MenuItem::separator());
    items.push_back(command("Quit Tamsel", [this] { commands_.quit(); }));
    return menu;
}

std::optional<std::string> StatusMenu::statusItemText() {
    const ResourceMeterSeam& meter = services_.resourceMeter();
    if (!meter.isActive() || services_.store().settings().showTaskbar) return std::nullopt;
    return ResourceMeterText::cpuAndMemory(meter.cpu(), meter.memory());
}

}  // namespace tamsel
