/*
 * Edits a working copy of one taskbar profile and describes the card that shows it. The card's
 * callbacks go through the set, choose and use methods, which change `profile` and call edited(),
 * so that the owner can ask for card() again. Nothing leaves the editor until save() passes the
 * copy to onSave; cancelling just calls onCancel. Times are kept as minutes past midnight and go
 * through the clock's calendar both when they are shown and when they are picked.
 */
#include "app/settings/ProfileEditor.h"

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/support/IconCache.h"
#include "core/Format.h"
#include "core/Localization.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

// The 09:00 to 18:00 a range starts from.
constexpr int editorDefaultStart = 540;
constexpr int editorDefaultEnd = 1080;
constexpr double editorConditionWidth = 360;

// The empty entry stands for no condition. The order is that of the titles in card(), where a
// chosen index is looked up here.
const std::array<std::optional<DisplayCountCondition>, 3> editorDisplayCounts = {
    std::nullopt, DisplayCountCondition::single, DisplayCountCondition::multiple};
// Same rule: the order follows the titles of the power picker, with the empty entry first.
const std::array<std::optional<PowerCondition>, 3> editorPowers = {std::nullopt, PowerCondition::battery,
                                                                   PowerCondition::adapter};

// The clock's calendar in its zone: a time an hour skips resolves to the next valid one, a
// time that occurs twice to the first.
std::unique_ptr<icu::Calendar> editorCalendar(const platform::Clock& clock) {
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(clock.timeZoneIdentifier()));
    // createInstance() takes ownership of the zone, so it is not deleted here. A null result tells
    // both callers to use their fallback.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(zone, icu::Locale(clock.localeIdentifier().c_str()), status));
    if (U_FAILURE(status) || !calendar) return nullptr;
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    // If the clocks go from 02:00 to 03:00, a request for 02:30 gives 03:00.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    return calendar;
}

// Today at `minutes` past midnight; the present moment when no such date can be formed.
Date editorTodayAt(const platform::Clock& clock, int minutes) {
    const Date now = clock.now();
    auto calendar = editorCalendar(clock);
    if (!calendar) return now;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts in milliseconds and Date in seconds, hence the factor here and the division at
    // the end. ICU functions do nothing once the status holds an error, so the single test after
    // getTime() covers both calls.
    calendar->setTime(now.unixSeconds() * 1000.0, status);
    // 1110 minutes become hour 18 and minute 30. Clearing the seconds and milliseconds below puts
    // the result exactly on the minute.
    calendar->set(UCAL_HOUR_OF_DAY, minutes / 60);
    calendar->set(UCAL_MINUTE, minutes % 60);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status)) return now;
    return Date::fromUnix(date / 1000.0);
}

// Hour and minute of `date` in the clock's calendar; a part that cannot be read counts as 0.
std::pair<int, int> editorHourMinute(const platform::Clock& clock, Date date) {
    auto calendar = editorCalendar(clock);
    if (!calendar) return {0, 0};
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date.unixSeconds() * 1000.0, status);
    if (U_FAILURE(status)) return {0, 0};
    // Separate statuses keep the parts independent: with a shared one, a failure to read the hour
    // would make the minute fail too.
    UErrorCode hourStatus = U_ZERO_ERROR;
    UErrorCode minuteStatus = U_ZERO_ERROR;
    const int hour = calendar->get(UCAL_HOUR_OF_DAY, hourStatus);
    const int minute = calendar->get(UCAL_MINUTE, minuteStatus);
    return {U_SUCCESS(hourStatus) ? hour : 0, U_SUCCESS(minuteStatus) ? minute : 0};
}

}  // namespace

// The lists of workspaces, displays and pins are handed in once, and no method here reads them
// again. "Current pins" therefore means those passed to the editor, whereas useCurrentSettings()
// asks the store at the moment of the click.
ProfileEditor::ProfileEditor(Services services, TaskbarProfile profile, std::vector<WorkspaceSnapshot> workspaces,
                             std::vector<DisplayArea> displays, std::vector<PinnedApp> currentPins,
                             std::function<void(const TaskbarProfile&)> onSave, std::function<void()> onCancel)
    : profile(std::move(profile)),
      workspaces(std::move(workspaces)),
      displays(std::move(displays)),
      currentPins(std::move(currentPins)),
      onSave(std::move(onSave)),
      onCancel(std::move(onCancel)),
      services_(std::move(services)) {}

// The display stored in the profile is added when it is not among the connected ones, so the
// picker can still show it. With A and B connected and C stored, the result is A, B, C, and card()
// marks C as not connected.
std::vector<DisplayHint> ProfileEditor::displayOptions() const {
    std::vector<DisplayHint> options;
    for (const auto& area : displays) options.push_back({area.id, area.name, area.isMain});
    if (const auto& stored = profile.trigger.display;
        stored && std::none_of(options.begin(), options.end(), [&](const DisplayHint& h) { return h.id == stored->id; }))
        options.push_back(*stored);
    return options;
}

// Follows the pattern of displayOptions(): a stored app that is not running is appended under its
// saved name, or under its identifier when no name was saved.
std::vector<std::pair<std::string, std::string>> ProfileEditor::appOptions() const {
    std::vector<std::pair<std::string, std::string>> options;
    for (const auto& app : runningAppChoices(services_.platform)) {
        const std::string id = app->bundleIdentifier().value_or("");
        options.emplace_back(id, app->localizedName().value_or(id));
    }
    if (const auto& stored = profile.trigger.runningApp;
        stored && std::none_of(options.begin(), options.end(), [&](const auto& o) { return o.first == *stored; }))
        options.emplace_back(*stored, profile.trigger.runningAppName.value_or(*stored));
    return options;
}

Date ProfileEditor::timeDate(TimeEnd end) const {
    const auto& hours = profile.trigger.hours;
    // Without a range both ends read as midnight; card() asks for them only when there is one.
    const int minutes = hours ? (end == TimeEnd::from ? hours->start : hours->end) : 0;
    return editorTodayAt(*services_.platform.clock, minutes);
}

// Changes one end and keeps the other. If no range is set, the other end comes from the defaults:
// picking 20:00 as the end gives 540 to 1200. The ends are not put in order, so 22:00 to 06:00 is
// stored as 1320 and 360.
void ProfileEditor::setTime(TimeEnd end, Date date) {
    const auto [hour, minute] = editorHourMinute(*services_.platform.clock, date);
    // Stored as read: the range's constructor would clamp.
    MinuteRange range = profile.trigger.hours.value_or(MinuteRange(editorDefaultStart, editorDefaultEnd));
    (end == TimeEnd::from ? range.start : range.end) = hour * 60 + minute;
    profile.trigger.hours = range;
    edited();
}

void ProfileEditor::setName(std::string name) {
    // Nothing else in the card shows the name, so the card is not described anew.
    profile.name = std::move(name);
}

void ProfileEditor::useCurrentSettings() {
    // Replaces the settings as a whole; pins, workspace and conditions of the profile stay as they
    // are.
    profile.settings = ProfileSettings(services_.store.settings());
    edited();
}

// Switching off discards the profile's pins, and switching on again starts from currentPins, not
// from what was there before. An empty list still counts as on, because card() tests whether there
// is a list and not whether it has entries.
void ProfileEditor::setPinsOn(bool on) {
    if (on) profile.pinned = currentPins;
    else profile.pinned.reset();
    edited();
}

void ProfileEditor::useCurrentPins() {
    profile.pinned = currentPins;
    edited();
}

void ProfileEditor::chooseWorkspace(std::optional<Uuid> id) {
    profile.workspaceID = id;
    edited();
}

void ProfileEditor::setAutoSwitch(bool on) {
    // The conditions are kept when this is switched off; card() merely disables their controls.
    profile.autoSwitch = on;
    edited();
}

void ProfileEditor::chooseDisplayCount(std::optional<DisplayCountCondition> count) {
    profile.trigger.displayCount = count;
    edited();
}

void ProfileEditor::chooseDisplay(const std::optional<std::string>& id) {
    profile.trigger.display.reset();
    if (id)
        for (const auto& hint : displayOptions())
            if (hint.id == *id) profile.trigger.display = hint;
    edited();
}

void ProfileEditor::choosePower(std::optional<PowerCondition> power) {
    profile.trigger.power = power;
    edited();
}

void ProfileEditor::chooseApp(const std::optional<std::string>& bundleID) {
    profile.trigger.runningApp = bundleID;
    profile.trigger.runningAppName.reset();
    if (bundleID)
        for (const auto& [id, name] : appOptions())
            if (id == *bundleID) profile.trigger.runningAppName = name;
    edited();
}

void ProfileEditor::setHoursOn(bool on) {
    // The range starts from the defaults each time it is switched on, so times set earlier are
    // lost by switching off and on.
    if (on) profile.trigger.hours = MinuteRange(editorDefaultStart, editorDefaultEnd);
    else profile.trigger.hours.reset();
    edited();
}

void ProfileEditor::save() {
    // Horizontal white space only: a line break stays.
    const auto first = profile.name.find_first_not_of(" \t");
    // For a name of one space, "Work" and a tab, the first kept character is at 1 and the last at
    // 4, so 4 - 1 + 1 = 4 characters remain. A blank name has no first character and becomes
    // empty; it is still passed on.
    profile.name = first == std::string::npos
                       ? std::string()
                       : profile.name.substr(first, profile.name.find_last_not_of(" \t") - first + 1);
    if (onSave) onSave(profile);
}

void ProfileEditor::edited() { changed.emit(); }

// Describes the card from the working copy on each call. The callbacks capture `this`, so the
// editor has to outlive the card's controls.
SettingsCard ProfileEditor::card() {
    using namespace SettingsControls;
    SettingsCard card{tr("Edit profile"), std::nullopt, {}};
    auto& content = card.content;

    SettingsControl name;
    name.kind = SettingsControl::Kind::textField;
    name.label = tr("Profile name");
    name.text = profile.name;
    name.width = 260;
    name.onText = [this](const std::string& text) { setName(text); };
    content.push_back(std::move(name));
    content.push_back(
        text(profile.settings.summary(), SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel));
    content.push_back(button(tr("Use the Current Taskbar Settings"), [this] { useCurrentSettings(); }));
    content.push_back(separator());

    content.push_back(
        toggle(tr("Set the pinned apps"), profile.pinned.has_value(), [this](bool on) { setPinsOn(on); }));
    // The icons and the button to replace them appear only while the profile sets pins.
    if (profile.pinned) {
        SettingsControl pins;
        pins.kind = SettingsControl::Kind::row;
        pins.spacing = 4;
        for (const auto& pin : *profile.pinned) {
            SettingsControl icon;
            icon.kind = SettingsControl::Kind::icon;
            icon.image = services_.icons.icon(pin.path);
            icon.toolTip = pin.name;
            pins.children.push_back(std::move(icon));
        }
        // Set off from the icons by 8 in all.
        SettingsControl gap;
        // An empty row between the icons and the button receives the outer spacing of 4 on both
        // sides, which makes the 8.
        gap.kind = SettingsControl::Kind::row;
        gap.spacing = 0;
        pins.children.push_back(std::move(gap));
        pins.children.push_back(button(tr("Use Current Pins"), [this] { useCurrentPins(); }));
        content.push_back(std::move(pins));
    }

    // "None" takes index 0, so the workspace at position i is option i + 1, and the callback
    // subtracts the 1 again.
    std::vector<std::string> workspaceTitles{tr("None")};
    // Stays empty when the profile names a workspace that is not in the list, so no option is
    // falsely shown as chosen.
    std::optional<size_t> workspaceSelected;
    if (!profile.workspaceID) workspaceSelected = 0;
    for (size_t i = 0; i < workspaces.size(); ++i) {
        workspaceTitles.push_back(workspaces[i].name);
        if (profile.workspaceID == workspaces[i].id) workspaceSelected = i + 1;
    }
    content.push_back(menuPicker(tr("Restore a workspace"), editorConditionWidth, std::move(workspaceTitles),
                                 workspaceSelected, [this](size_t index) {
                                     if (index == 0) chooseWorkspace(std::nullopt);
                                     else if (index <= workspaces.size()) chooseWorkspace(workspaces[index - 1].id);
                                 }));
    content.push_back(separator());

    // The condition controls below stay visible with their values when automatic switching is off,
    // but are disabled.
    const bool automatic = profile.autoSwitch;
    content.push_back(
        toggle(tr("Switch to this profile automatically"), automatic, [this](bool on) { setAutoSwitch(on); }));
    const auto& trigger = profile.trigger;

    std::optional<size_t> countSelected;
    // An unset condition equals the empty first entry, so "Any number" is selected without a case
    // of its own.
    for (size_t i = 0; i < editorDisplayCounts.size(); ++i)
        if (editorDisplayCounts[i] == trigger.displayCount) countSelected = i;
    content.push_back(menuPicker(
        tr("Displays"), editorConditionWidth, {tr("Any number"), tr("One display"), tr("Several displays")},
        countSelected,
        [this](size_t index) {
            if (index < editorDisplayCounts.size()) chooseDisplayCount(editorDisplayCounts[index]);
        },
        automatic));

    const auto hints = displayOptions();
    std::vector<std::string> displayTitles{tr("Any")};
    // With a display stored, the loop finds its index, because displayOptions() is sure to contain
    // it.
    std::optional<size_t> displaySelected = trigger.display ? std::nullopt : std::optional<size_t>(0);
    for (size_t i = 0; i < hints.size(); ++i) {
        const bool connected =
            std::any_of(displays.begin(), displays.end(), [&](const DisplayArea& a) { return a.id == hints[i].id; });
        displayTitles.push_back(connected ? hints[i].name : trf("%@ (not connected)", {hints[i].name}));
        if (trigger.display && trigger.display->id == hints[i].id) displaySelected = i + 1;
    }
    content.push_back(menuPicker(
        tr("Connected display"), editorConditionWidth, std::move(displayTitles), displaySelected,
        [this, hints](size_t index) {
            chooseDisplay(index >= 1 && index <= hints.size() ? std::optional(hints[index - 1].id) : std::nullopt);
        },
        automatic));

    std::optional<size_t> powerSelected;
    for (size_t i = 0; i < editorPowers.size(); ++i)
        if (editorPowers[i] == trigger.power) powerSelected = i;
    content.push_back(menuPicker(
        tr("Power"), editorConditionWidth, {tr("Any"), tr("On battery"), tr("On power adapter")}, powerSelected,
        [this](size_t index) {
            if (index < editorPowers.size()) choosePower(editorPowers[index]);
        },
        automatic));

    // Read once for both titles and callback. Applications can start or quit while the menu is on
    // screen, and a list read afresh at the click could assign the index to another application.
    const auto apps = appOptions();
    std::vector<std::string> appTitles{tr("Any")};
    std::optional<size_t> appSelected = trigger.runningApp ? std::nullopt : std::optional<size_t>(0);
    for (size_t i = 0; i < apps.size(); ++i) {
        appTitles.push_back(apps[i].second);
        if (trigger.runningApp == apps[i].first) appSelected = i + 1;
    }
    content.push_back(menuPicker(
        tr("App running"), editorConditionWidth, std::move(appTitles), appSelected,
        [this, apps](size_t index) {
            chooseApp(index >= 1 && index <= apps.size() ? std::optional(apps[index - 1].first) : std::nullopt);
        },
        automatic));

    auto hoursToggle = toggle(tr("Only at certain times"), trigger.hours.has_value(),
                              [this](bool on) { setHoursOn(on); }, automatic);
    hoursToggle.width = editorConditionWidth;
    content.push_back(std::move(hoursToggle));
    if (trigger.hours) {
        SettingsControl times;
        times.kind = SettingsControl::Kind::row;
        // One picker for each end, with `end` captured by value, so the shared callback code knows
        // which end to store.
        for (const auto end : {TimeEnd::from, TimeEnd::to}) {
            SettingsControl picker;
            picker.kind = SettingsControl::Kind::timePicker;
            picker.label = end == TimeEnd::from ? tr("From") : tr("To");
            // Goes through a date of today, so on a day when the clocks skip an hour the picker
            // shows the time the calendar resolves to.
            std::tie(picker.hour, picker.minute) = editorHourMinute(*services_.platform.clock, timeDate(end));
            picker.enabled = automatic;
            // The picked time makes the same trip in reverse: 09:15 becomes 555, then today's date
            // at that time, and setTime() stores 555 again. A time that today's calendar skips is
            // stored as the one it resolves to, so 02:30 becomes 180 if the clocks jump from 02:00
            // to 03:00.
            picker.onTime = [this, end](int hour, int minute) {
                setTime(end, editorTodayAt(*services_.platform.clock, hour * 60 + minute));
            };
            times.children.push_back(std::move(picker));
        }
        content.push_back(std::move(times));
    }
    // A hint for the user only: the Save button is enabled with or without a condition.
    if (automatic && trigger.isEmpty())
        content.push_back(
            text(tr("Choose at least one condition."), SettingsMetrics::footnoteFontSize, SettingsColor::orange));

    SettingsControl buttons;
    buttons.kind = SettingsControl::Kind::row;
    buttons.children.push_back(spacer());
    buttons.children.push_back(button(tr("Cancel"), [this] {
        // Calling an empty std::function throws, hence the test; save() does the same for onSave.
        if (onCancel) onCancel();
    }));
    auto saveButton = button(tr("Save"), [this] { save(); });
    saveButton.isDefault = true;
    buttons.children.push_back(std::move(saveButton));
    content.push_back(std::move(buttons));
    return card;
}

}  // namespace tamsel
