#pragma once

#include <optional>
#include <string>

#include "core/TaskbarSettings.h"

namespace tamsel {

// Which of other applications' menu-bar items ("extras") the tray shows and pins.
namespace TrayExtras {

// Whether the extra with this accessibility identifier, owned by the application with this bundle
// identifier, gets a tray icon. The system's own extras and clocks never do; the input-source,
// Wi-Fi, sound and battery items only while the tray's own replacements are off.
bool isShown(const std::optional<std::string>& identifier, const std::optional<std::string>& bundleID,
             const TaskbarSettings& settings);
// Whether the bundle identifier belongs to the operating system ("com.apple.").
bool isSystemExtra(const std::optional<std::string>& bundleID);
// Whether the extra's id is one the user pinned next to the clock.
bool isPinned(const std::string& id, const TaskbarSettings& settings);

}  // namespace TrayExtras

}  // namespace tamsel
