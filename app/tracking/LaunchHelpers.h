#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace tamsel {

// Finding and opening applications by bundle identifier. The program's two companion
// applications are also looked for by name in "/Applications" and "~/Applications" when the
// workspace does not know them. Stateless; main thread.

// The companion applications' bundle identifiers (settings of the program).
inline constexpr const char* companionFileManagerID = "org.tamsel.Explorer";
inline constexpr const char* companionAudioUtilityID = "org.tamsel.Kit";

// Bundle identifier to display name; the name plus ".app" is the bundle's file name.
const std::map<std::string, std::string>& companionAppNames();
// The companion identifiers in display order: the file manager, then the audio utility.
const std::vector<std::string>& companionAppIDs();

// Where the application is installed: the workspace's answer, else, for a companion
// application only, "/Applications/<name>.app" then "~/Applications/<name>.app" when present.
std::optional<std::string> findApplication(const platform::Platform& platform, const std::string& bundleID);
bool isApplicationInstalled(const platform::Platform& platform, const std::string& bundleID);
// Opens the application when it is found; otherwise nothing happens.
void openApplication(const platform::Platform& platform, const std::string& bundleID);
// The installed companion applications with their display names, in display order.
std::vector<std::pair<std::string, std::string>> installedCompanionApps(const platform::Platform& platform);
// The audio utility when installed, else the Sound pane of System Settings.
void openSoundSettings(const platform::Platform& platform);
// The system's activity monitor, when the workspace knows it.
void openActivityMonitor(const platform::Platform& platform);

}  // namespace tamsel
