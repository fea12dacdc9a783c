/*
 * Opens a privacy list of System Settings by URL; the two functions differ only in the anchor
 * after the question mark, which selects the list shown.
 */
#include "app/tracking/PrivacySettings.h"

#include <string>

namespace tamsel {

namespace {

void openPrivacyList(platform::Workspace& workspace, const char* anchor) {
    workspace.openURL(std::string("x-apple.systempreferences:com.apple.preference.security?") + anchor);
}

}  // namespace

void openAccessibilitySettings(platform::Workspace& workspace) { openPrivacyList(workspace, "Privacy_Accessibility"); }

void openScreenRecordingSettings(platform::Workspace& workspace) { openPrivacyList(workspace, "Privacy_ScreenCapture"); }

}  // namespace tamsel
