#pragma once

#include <string>
#include <vector>

#include "core/TaskbarSettings.h"

namespace tamsel {

// What the diagnostics report tells of the running shell. The coordinator fills it from the
// live objects at the moment of the export; `lines()` are the report's status lines.
struct DiagnosticsStatus {
    bool accessibilityTrusted = false;
    // Known granted, or the screen-capture preflight answers yes.
    bool screenCaptureGranted = false;
    bool safeMode = false;
    int displays = 0;
    int bars = 0;
    TaskbarSettings settings;
    // The Dock choice the live Dock matches: "autoHide", "autoHideLeft", "hidden" or "shown".
    std::string dockChoice = "shown";
    int apps = 0;
    int windows = 0;
    // The default key glyphs of the shortcuts whose registration failed ("⌃⌥D", ...).
    std::vector<std::string> shortcutConflicts;

    std::vector<std::string> lines() const;
};

}  // namespace tamsel
