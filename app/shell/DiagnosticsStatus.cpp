/*
 * Turns a snapshot of the shell's state into the text lines of the diagnostics report. It reads
 * only the struct's own fields, so these must be filled before the call.
 */
#include "app/shell/DiagnosticsStatus.h"

#include <algorithm>

#include "core/TaskbarEnums.h"

namespace tamsel {

namespace {
std::string flag(bool value) { return value ? "true" : "false"; }
}  // namespace

std::vector<std::string> DiagnosticsStatus::lines() const {
    // A copy is sorted, as the method is const; the same conflicts then give the same text in
    // whatever order they were recorded.
    auto conflicts = shortcutConflicts;
    std::sort(conflicts.begin(), conflicts.end());
    std::string conflictText;
    // The space goes before every entry but the first, and without conflicts the text stays empty.
    for (const auto& glyphs : conflicts) conflictText += (conflictText.empty() ? "" : " ") + glyphs;

    return {
        "accessibility: " + flag(accessibilityTrusted),
        "screen capture: " + flag(screenCaptureGranted),
        "safe mode: " + flag(safeMode),
        "displays: " + std::to_string(displays) + ", bars: " + std::to_string(bars) +
            ", taskbar: " + (settings.showTaskbar ? "on" : "off"),
        "theme: " + std::string(toString(settings.theme)) + ", edge: " + std::string(toString(settings.edge)) +
            ", grouping: " + std::string(toString(settings.grouping)) + ", autohide: " + flag(settings.autoHide),
        "dock: " + dockChoice,
        "apps: " + std::to_string(apps) + ", windows: " + std::to_string(windows),
        "shortcut conflicts: " + conflictText,
    };
}

}  // namespace tamsel
