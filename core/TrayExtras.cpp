/*
 * Decides from identifiers and settings whether another application's menu-bar item gets a tray
 * icon and whether it is pinned, keeping no state of its own.
 */
#include "core/TrayExtras.h"

#include <algorithm>

#include "core/Text.h"

namespace tamsel::TrayExtras {

bool isShown(const std::optional<std::string>& identifier, const std::optional<std::string>& bundleID,
             const TaskbarSettings& settings) {
    if (isSystemExtra(bundleID)) return false;
    // Lower-casing once lets the substring tests below ignore case. A missing identifier becomes
    // empty text, which matches none of them, so the item is shown.
    const std::string id = Text::lowercased(identifier.value_or(""));
    if (id.find("clock") != std::string::npos) return false;
    if (settings.showInputSource && id.find("textinput") != std::string::npos) return false;
    if (settings.showQuickSettings)
        for (const char* replaced : {"wifi", "sound", "battery"})
            if (id.find(replaced) != std::string::npos) return false;
    return true;
}

bool isSystemExtra(const std::optional<std::string>& bundleID) {
    // The closing full stop matters: "com.applesauce.x" does not count. Neither does an absent
    // bundle identifier.
    return bundleID && bundleID->starts_with("com.apple.");
}

bool isPinned(const std::string& id, const TaskbarSettings& settings) {
    return std::find(settings.trayPinnedExtras.begin(), settings.trayPinnedExtras.end(), id) !=
           settings.trayPinnedExtras.end();
}

}  // namespace tamsel::TrayExtras
