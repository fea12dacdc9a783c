#pragma once

#include <optional>

#include "platform/Platform.h"

namespace tamsel {

class DiagnosticsCenter;

// The menu bar's automatic hiding ("_HIHideMenuBar" of the global domain) switched on or off
// at the user's wish ("menubar.desired.v1"), with the value the system had before the first
// change kept under "menubar.original.v1" to be put back. Main thread.
inline constexpr const char* menuBarHidingKey = "_HIHideMenuBar";
inline constexpr const char* menuBarDesiredKey = "menubar.desired.v1";
inline constexpr const char* menuBarOriginalKey = "menubar.original.v1";

struct MenuBarContext {
    platform::Platform platform;
    DiagnosticsCenter& diagnostics;
};

// The saved value; none when none is stored or it is no flag.
std::optional<bool> menuBarReadOriginal(const MenuBarContext& context);
// Makes the live value `hide`, writing and posting the change only when it differs.
void menuBarWriteAutoHide(const MenuBarContext& context, bool hide);
// Records the wish, saves the earlier value once, writes it and logs.
void menuBarSetAutoHide(const MenuBarContext& context, bool hide);
// Applies the stored wish when the live value differs from it.
void menuBarReapplyAtLaunch(const MenuBarContext& context);
// Writes the saved value back and forgets it; forgets the wish too unless `keepDesired`.
void menuBarRestore(const MenuBarContext& context, bool keepDesired);
// A saved value exists and the live one differs from it.
bool menuBarDiffersFromOriginal(const MenuBarContext& context);

}  // namespace tamsel
