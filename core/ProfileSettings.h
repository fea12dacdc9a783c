#pragma once

#include <string>

#include "core/JsonFwd.h"
#include "core/TaskbarEnums.h"
#include "core/TaskbarSettings.h"

namespace tamsel {

// The part of the taskbar settings that a profile carries: look, position, size, buttons and
// displays. Defaults are those of a default TaskbarSettings.
struct ProfileSettings {
    TaskbarTheme theme = TaskbarTheme::windows11;
    TaskbarEdge edge = TaskbarEdge::bottom;
    TaskbarAlignment alignment = TaskbarAlignment::center;
    TaskbarSize size = TaskbarSize::large;
    GroupingMode grouping = GroupingMode::groupByApp;
    bool showLabels = false;
    bool autoHide = false;
    SearchStyle searchStyle = SearchStyle::box;
    bool showClock = true;
    bool showDesktopButton = true;
    bool showAudioShortcut = true;  // stored as "showTamselMixer"
    bool showResourceMeter = false;
    DisplayMode displayMode = DisplayMode::mainOnly;
    MultiDisplayWindows multiDisplayWindows = MultiDisplayWindows::thatDisplay;

    ProfileSettings() = default;
    explicit ProfileSettings(const TaskbarSettings& settings);

    // Writes the fourteen values and leaves every other field of `settings` alone.
    void apply(TaskbarSettings& settings) const;

    // Theme, edge and size titles, then "auto-hide" and "every display" when they hold,
    // joined with " · ".
    std::string summary() const;

    friend bool operator==(const ProfileSettings&, const ProfileSettings&) = default;

    // The fourteen keys of the taskbar settings' stored form, always all written.
    Json toJson() const;
    // Key by key as the taskbar settings read them: a missing or unreadable value keeps that
    // field's default; anything that is not an object gives the defaults.
    static ProfileSettings fromJson(const Json& json);
};

}  // namespace tamsel
