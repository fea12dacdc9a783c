#pragma once

#include <string_view>

#include "platform/Workspace.h"

namespace tamsel {

// Brings System Settings forward at the pane; an identifier no URL can be made of opens nothing.
void openSettingsPane(platform::Workspace& workspace, std::string_view id);

}  // namespace tamsel
