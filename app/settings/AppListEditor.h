#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/settings/SettingsPageContent.h"
#include "platform/Platform.h"

namespace tamsel::AppListEditor {

// The editor of a list of bundle identifiers, in the list's order: one row per identifier with
// the application's name, the identifier in small text and a button that removes every
// occurrence; then a menu of the running applications that appends one not yet listed.
// `write` gets the changed list.
std::vector<SettingsControl> controls(const platform::Platform& platform, const std::vector<std::string>& list,
                                      std::function<void(std::vector<std::string>)> write);

}  // namespace tamsel::AppListEditor
