#pragma once

#include "platform/Workspace.h"

namespace tamsel {

// Open System Settings at the Accessibility and the Screen Recording lists of Privacy &
// Security.
void openAccessibilitySettings(platform::Workspace& workspace);
void openScreenRecordingSettings(platform::Workspace& workspace);

}  // namespace tamsel
