/*
 * Copies fourteen fields between a profile and the full taskbar settings, and stores them through
 * the taskbar settings' own JSON reader and writer. The constructor, apply() and storedKeys each
 * list the same fields by hand, so a new field has to be added to all three. One left out of
 * storedKeys would be applied but not saved.
 */
#include "core/ProfileSettings.h"

#include "core/Json.h"
#include "core/Localization.h"

namespace tamsel {

namespace {

// The stored keys of the fields above, as the taskbar settings name them.
constexpr const char* storedKeys[] = {
    "theme",     "edge",          "alignment",         "size",
    "grouping",  "showLabels",    "autoHide",          "searchStyle",
    "showClock", "showDesktopButton", "showTamselMixer", "showResourceMeter",
    "displayMode", "multiDisplayWindows",
};

}  // namespace

ProfileSettings::ProfileSettings(const TaskbarSettings& s)
    : theme(s.theme),
      edge(s.edge),
      alignment(s.alignment),
      size(s.size),
      grouping(s.grouping),
      showLabels(s.showLabels),
      autoHide(s.autoHide),
      searchStyle(s.searchStyle),
      showClock(s.showClock),
      showDesktopButton(s.showDesktopButton),
      showAudioShortcut(s.showAudioShortcut),
      showResourceMeter(s.showResourceMeter),
      displayMode(s.displayMode),
      multiDisplayWindows(s.multiDisplayWindows) {}

// The counterpart of the constructor: applying a profile to settings and building a new profile
// from them gives back equal values.
void ProfileSettings::apply(TaskbarSettings& s) const {
    s.theme = theme;
    s.edge = edge;
    s.alignment = alignment;
    s.size = size;
    s.grouping = grouping;
    s.showLabels = showLabels;
    s.autoHide = autoHide;
    s.searchStyle = searchStyle;
    s.showClock = showClock;
    s.showDesktopButton = showDesktopButton;
    s.showAudioShortcut = showAudioShortcut;
    s.showResourceMeter = showResourceMeter;
    s.displayMode = displayMode;
    s.multiDisplayWindows = multiDisplayWindows;
}

std::string ProfileSettings::summary() const {
    std::string text = title(theme) + " · " + title(edge) + " · " + title(size);
    if (autoHide) text += " · " + tr("auto-hide");
    if (displayMode == DisplayMode::allDisplays) text += " · " + tr("every display");
    return text;
}

Json ProfileSettings::toJson() const {
    // The taskbar settings' own writer names the keys, so the two stored forms cannot drift.
    TaskbarSettings settings;
    // Fields that a profile does not carry keep their defaults here and are left behind below,
    // where only the stored keys are copied.
    apply(settings);
    const OrderedJson all = settings.toJson();
    Json json = Json::object();
    // at() throws on an absent key, so each name in storedKeys must be one that the taskbar
    // settings write whatever their values are.
    for (const char* key : storedKeys) json[key] = Json(all.at(key));
    return json;
}

ProfileSettings ProfileSettings::fromJson(const Json& json) {
    // The taskbar settings' tolerant reader, "showSearch" and the theme's search style included.
    if (const auto settings = TaskbarSettings::fromJson(json)) return ProfileSettings(*settings);
    return ProfileSettings();
}

}  // namespace tamsel
