/*
 * Tests a profile's conditions against the state of the computer, describes them in one line and
 * converts them to and from JSON. Each condition is an optional field: matches() and summary()
 * skip the absent ones and toJson() leaves them out. The application's name is only a label, so
 * isEmpty() and matches() do not look at it.
 */
#include "core/ProfileTrigger.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Json.h"
#include "core/Localization.h"

namespace tamsel {

// toJson() stores these words, so changing one changes the saved form of a trigger.
std::string_view toString(DisplayCountCondition value) {
    return value == DisplayCountCondition::single ? "single" : "multiple";
}

std::string_view toString(PowerCondition value) { return value == PowerCondition::battery ? "battery" : "adapter"; }

template <>
std::span<const DisplayCountCondition> allCases<DisplayCountCondition>() {
    // Static storage keeps the array alive after the return; the span only points at it.
    static constexpr DisplayCountCondition cases[] = {DisplayCountCondition::single, DisplayCountCondition::multiple};
    return cases;
}

template <>
std::span<const PowerCondition> allCases<PowerCondition>() {
    static constexpr PowerCondition cases[] = {PowerCondition::battery, PowerCondition::adapter};
    return cases;
}

bool ProfileTrigger::isEmpty() const { return !displayCount && !display && !power && !runningApp && !hours; }

bool ProfileTrigger::matches(const ProfileContext& context) const {
    // Without this test a trigger with no conditions would pass all the checks below and match at
    // any time.
    if (isEmpty()) return false;
    const auto& displays = context.displays;
    if (displayCount) {
        // With no display connected neither case holds, since 0 is neither 1 nor at least 2.
        const bool holds = *displayCount == DisplayCountCondition::single ? displays.size() == 1 : displays.size() >= 2;
        if (!holds) return false;
    }
    if (display) {
        const bool byID = std::any_of(displays.begin(), displays.end(),
                                      [&](const DisplayHint& d) { return d.id == display->id; });
        // The name is the second chance when no connected display has the stored id, and it counts
        // only if exactly one display bears it. With two displays of that name the count is 2 and
        // the condition fails, because the name cannot tell which one is meant.
        const auto named = std::count_if(displays.begin(), displays.end(),
                                         [&](const DisplayHint& d) { return d.name == display->name; });
        if (!byID && named != 1) return false;
    }
    if (power) {
        // An unknown power source counts as the adapter: when onBattery is absent, the comparison
        // with true fails for battery and the opposite one holds for adapter.
        const bool holds = *power == PowerCondition::battery ? context.onBattery == true : context.onBattery != true;
        if (!holds) return false;
    }
    if (runningApp && !context.runningBundleIDs.contains(*runningApp)) return false;
    if (hours && !hours->contains(context.minuteOfDay)) return false;
    return true;
}

std::string ProfileTrigger::summary() const {
    std::vector<std::string> parts;
    if (displayCount)
        parts.push_back(*displayCount == DisplayCountCondition::single ? tr("one display") : tr("several displays"));
    if (display) parts.push_back(trf("%@ connected", {display->name}));
    if (power) parts.push_back(*power == PowerCondition::battery ? tr("on battery") : tr("on power adapter"));
    // The bundle identifier stands in when no name was stored.
    if (runningApp) parts.push_back(trf("%@ running", {runningAppName.value_or(*runningApp)}));
    if (hours) {
        // A clock time is the same in every language.
        const auto time = [](int minute) { return Format::string("%02d:%02d", {minute / 60, minute % 60}); };
        // A range from 540 to 1050 reads "09:00–17:30": 540 is 9 × 60, and 1050 is 17 × 60 + 30.
        parts.push_back(time(hours->start) + "\u2013" + time(hours->end));
    }
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

Json ProfileTrigger::toJson() const {
    Json json = Json::object();
    if (displayCount) json["displayCount"] = toString(*displayCount);
    if (display) json["display"] = display->toJson();
    if (power) json["power"] = toString(*power);
    if (runningApp) json["runningApp"] = *runningApp;
    // Written even without a running application, so the stored object can have a member although
    // isEmpty() is true.
    if (runningAppName) json["runningAppName"] = *runningAppName;
    if (hours) json["hours"] = Json{{"start", hours->start}, {"end", hours->end}};
    return json;
}

namespace {

// A range needs both ends. If either is missing or cannot be read as a number, there is no range
// at all, rather than one with a default end.
std::optional<MinuteRange> hoursFromJson(const Json& json) {
    const Json* start = JsonRead::member(json, "start");
    const Json* end = JsonRead::member(json, "end");
    const auto s = start ? JsonRead::int32(*start) : std::nullopt;
    const auto e = end ? JsonRead::int32(*end) : std::nullopt;
    if (!s || !e) return std::nullopt;
    // Stored numbers are kept as they are.
    MinuteRange range;
    range.start = *s;
    range.end = *e;
    return range;
}

}  // namespace

std::optional<ProfileTrigger> ProfileTrigger::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    ProfileTrigger t;
    const auto text = [](const Json& v) { return JsonRead::text(v); };
    // The chain stops at the first member that cannot be read and leaves the later ones untouched.
    // The trigger may then be half filled, so it is discarded; returning it would give a profile
    // fewer conditions than were stored, and it would match too often.
    const bool readable =
        JsonRead::optionalMember(json, "displayCount", t.displayCount, caseFromJson<DisplayCountCondition, Json>) &&
        JsonRead::optionalMember(json, "display", t.display, DisplayHint::fromJson) &&
        JsonRead::optionalMember(json, "power", t.power, caseFromJson<PowerCondition, Json>) &&
        JsonRead::optionalMember(json, "runningApp", t.runningApp, text) &&
        JsonRead::optionalMember(json, "runningAppName", t.runningAppName, text) &&
        JsonRead::optionalMember(json, "hours", t.hours, hoursFromJson);
    if (!readable) return std::nullopt;
    return t;
}

}  // namespace tamsel
