/*
 * Switches the login item on or off; the system's error text, if there is one, is both logged and
 * returned.
 */
#include "app/shell/support/LoginItem.h"

namespace tamsel {

std::optional<std::string> setLaunchAtLogin(platform::LoginItems& loginItems, DiagnosticsCenter& diagnostics,
                                            bool enabled) {
    auto error = enabled ? loginItems.registerMainApp() : loginItems.unregisterMainApp();
    if (error) diagnostics.logError("login item: " + *error);
    return error;
}

}  // namespace tamsel
