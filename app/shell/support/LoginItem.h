#pragma once

#include <optional>
#include <string>

#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/LoginItems.h"

namespace tamsel {

// Registers (true) or unregisters (false) the program as a login item. Returns nothing on
// success; on failure logs "login item: <description>" as an error and returns the
// description for the caller to show.
std::optional<std::string> setLaunchAtLogin(platform::LoginItems& loginItems, DiagnosticsCenter& diagnostics,
                                            bool enabled);

}  // namespace tamsel
