/*
 * Turns a pane identifier into a URL and hands it to the workspace.
 */
#include "app/start/OpenSettingsPane.h"

#include "core/SettingsPane.h"

namespace tamsel {

void openSettingsPane(platform::Workspace& workspace, std::string_view id) {
    if (const auto url = settingsPaneURL(id)) workspace.openURL(*url);
}

}  // namespace tamsel
