#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/JsonFwd.h"
#include "core/TaskbarEnums.h"
#include "core/TemperatureUnit.h"
#include "core/WeatherPlace.h"
#include "core/WebSearchEngine.h"

namespace tamsel {

// Every user choice about the taskbar and the window features around it. Stored as one JSON
// object; see toJson() and fromJson() for the form.
struct TaskbarSettings {
    bool showTaskbar = true;
    TaskbarTheme theme = TaskbarTheme::windows11;
    TaskbarEdge edge = TaskbarEdge::bottom;
    TaskbarAlignment alignment = TaskbarAlignment::center;
    TaskbarSize size = TaskbarSize::large;
    GroupingMode grouping = GroupingMode::groupByApp;
    bool showLabels = false;
    bool autoHide = false;
    bool clickActiveMinimizes = true;
    SearchStyle searchStyle = SearchStyle::box;
    bool showClock = true;
    bool showDesktopButton = true;
    bool showAudioShortcut = true;  // stored as "showTamselMixer"
    bool showInputSource = true;
    bool separateQuickLaunch = false;
    std::optional<WebSearchEngine> webSearchEngine;  // absent: the automatic choice
    StartKey startKey = StartKey::none;
    bool locked = false;
    bool hideInsteadOfMinimize = false;
    bool hideWindowlessApps = false;
    std::vector<std::string> hideTaskbarForApps = defaultHideTaskbarForApps();
    bool pinToDesktops = true;
    bool weatherEnabled = false;
    std::optional<WeatherPlace> weatherPlace;
    bool weatherUsesCurrentLocation = false;
    TemperatureUnit temperatureUnit = TemperatureUnit::celsius;
    bool windowMenuOnTitleBar = true;
    std::vector<std::string> windowMenuExcludedApps;
    bool dockMenuItems = true;
    bool trayMenuBarIcons = true;
    std::vector<std::string> trayPinnedExtras;
    bool showQuickSettings = true;
    bool showResourceMeter = false;
    bool windowSwitcher = true;
    bool windowSwitcherCommandTab = false;
    bool edgeSnap = true;
    bool currentSpaceOnly = true;
    DisplayMode displayMode = DisplayMode::mainOnly;
    MultiDisplayWindows multiDisplayWindows = MultiDisplayWindows::thatDisplay;
    bool restoreWindowsOnReconnect = true;
    bool keepWindowsClear = true;
    bool hoverPreview = true;
    bool previewThumbnails = true;
    bool reduceMotion = false;
    std::vector<std::string> excludedBundleIDs;
    bool jumpListRecentFiles = true;
    int64_t jumpListLength = 8;
    std::vector<std::string> privateBundleIDs = defaultPrivateBundleIDs();

    // Remote-desktop and virtual-machine applications, in front of which the taskbar steps
    // aside by default. The settings store merges it once into older stored settings.
    static const std::vector<std::string>& defaultHideTaskbarForApps();
    // Password managers, never captured for previews by default.
    static const std::vector<std::string>& defaultPrivateBundleIDs();

    // Whether the application's windows are kept out of previews and its documents out of the
    // jump lists; an application without a bundle identifier is not private.
    bool isPrivate(const std::optional<std::string>& bundleID) const;

    // Sets the theme and the five layout fields that come with it.
    void applyTheme(TaskbarTheme newTheme);

    bool showsSearch() const { return searchStyle != SearchStyle::hidden; }

    friend bool operator==(const TaskbarSettings&, const TaskbarSettings&) = default;

    // Every field under its key in the writer's own order; absent optionals are left out.
    OrderedJson toJson() const;
    // Tolerant key by key: a missing or unreadable key keeps that field's default. Fails only
    // when the value is not an object.
    template <class J>
    static std::optional<TaskbarSettings> fromJson(const J& value);

    // "searchStyle" when it names a case, else the legacy "showSearch" flag, else the
    // theme's own style. Also used by the reader of taskbar profile settings.
    template <class J>
    static SearchStyle decodeSearchStyle(const J& object, TaskbarTheme theme);
};

extern template std::optional<TaskbarSettings> TaskbarSettings::fromJson(const Json&);
extern template std::optional<TaskbarSettings> TaskbarSettings::fromJson(const OrderedJson&);
extern template SearchStyle TaskbarSettings::decodeSearchStyle(const Json&, TaskbarTheme);
extern template SearchStyle TaskbarSettings::decodeSearchStyle(const OrderedJson&, TaskbarTheme);

}  // namespace tamsel
