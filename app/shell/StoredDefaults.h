#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tracking/LaunchHelpers.h"
#include "core/LaunchGuard.h"
#include "core/PinnedApp.h"
#include "platform/Platform.h"
#include "platform/UserDefaults.h"

namespace tamsel {

class DiagnosticsCenter;

// What the settings store falls back on when the defaults hold nothing or hold values of an
// older version, and the two small records kept beside it: the launch guard and the answer to
// whether the Dock and menu bar are put back on quit.
namespace StoredDefaults {

inline constexpr const char* knownHotkeysKey = "hotkeys.known.v1";
inline constexpr const char* launchGuardKey = "launch.guard.v1";
inline constexpr const char* dockRestoreOnQuitKey = "dock.restoreOnQuit";

// The maker's companion applications, as the launch helpers know them.
inline constexpr const char* fileManagerBundleID = companionFileManagerID;
inline constexpr const char* audioUtilityBundleID = companionAudioUtilityID;

// The taskbar pins of a first start: the maker's file manager when installed, else the Finder;
// then the default web browser unless it is pinned already. Missing applications are left out.
std::vector<PinnedApp> defaultTaskbarPins(const platform::Platform& platform);
// The Start pins of a first start: the installed applications of a fixed list, in its order.
std::vector<PinnedApp> defaultStartPins(const platform::Platform& platform);

// Adds to `enabled` every shortcut the user has never been offered (by "hotkeys.known.v1";
// without it, only the first eleven shortcuts count as offered), then records all 22 as
// offered. Returns whether anything was added; the caller saves `enabled` then.
bool reconcileHotkeys(std::set<std::string>& enabled, platform::UserDefaults& defaults);

// "failures" when it is a whole number, "inProgress" when it is a flag; 0 and false otherwise.
LaunchGuard loadLaunchGuard(const platform::UserDefaults& defaults);
// Replaces the stored guard; an unreadable one is kept aside first.
void saveLaunchGuard(const LaunchGuard& guard, platform::UserDefaults& defaults, DiagnosticsCenter& diagnostics);

// The stored answer; none when never answered or not a flag.
std::optional<bool> dockRestoreOnQuit(const platform::UserDefaults& defaults);

}  // namespace StoredDefaults

}  // namespace tamsel
