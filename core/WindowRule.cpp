/*
 * Decides whether a rule applies to a window and converts rules to and from JSON. matches() and
 * hasTitleFilter() both go through titleFilter(), so they agree on what counts as an empty filter.
 * Reading is strict for the id, the bundle identifier and the frame, and lenient for the rest,
 * where defaults stand in.
 */
#include "core/WindowRule.h"

#include "core/Json.h"
#include "core/Text.h"

namespace tamsel {

// Trimmed at each use; the stored text and its JSON keep their spaces.
std::string WindowRule::titleFilter() const { return Text::trimmingSpaces(titleContains); }

bool WindowRule::matches(std::string_view bundleID, const std::optional<std::string>& title) const {
    if (!isEnabled || this->bundleID != bundleID) return false;
    const std::string filter = titleFilter();
    if (filter.empty()) return true;
    // A window without a title fails a rule that has a filter.
    return title && Text::containsInsensitive(*title, filter);
}

Json WindowRule::toJson() const {
    Json json{{"id", id.string()},
              {"isEnabled", isEnabled},
              {"bundleID", bundleID},
              {"appName", appName},
              {"titleContains", titleContains},
              {"displayChoice", toString(displayChoice)},
              {"frame", frame.toJson()},
              {"applyToNewWindows", applyToNewWindows},
              {"applyOnDisplayChange", applyOnDisplayChange}};
    if (display) json["display"] = display->toJson();
    return json;
}

std::optional<WindowRule> WindowRule::fromJson(const Json& json) {
    const Json* id = JsonRead::member(json, "id");
    const Json* bundleID = JsonRead::member(json, "bundleID");
    const Json* frame = JsonRead::member(json, "frame");
    // The string test has to come before get_ref, which throws when the value is of another type.
    if (!id || !bundleID || !frame || !id->is_string()) return std::nullopt;
    const auto uuid = Uuid::parse(id->get_ref<const std::string&>());
    auto bundleText = JsonRead::text(*bundleID);
    const auto rect = NormalizedRect::fromJson(*frame);
    if (!uuid || !bundleText || !rect) return std::nullopt;

    WindowRule rule;
    rule.id = *uuid;
    rule.bundleID = std::move(*bundleText);
    rule.frame = *rect;
    const auto member = [&](const char* key) { return JsonRead::member(json, key); };
    // A missing member and one that flag() cannot read both give the fallback.
    const auto flag = [&](const char* key, bool fallback) {
        const Json* m = member(key);
        return m ? JsonRead::flag(*m).value_or(fallback) : fallback;
    };
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const Json* m = member(key);
        return m ? JsonRead::text(*m) : std::nullopt;
    };
    rule.isEnabled = flag("isEnabled", true);
    // Falls back on rule.bundleID rather than bundleText, which has been moved from by now.
    rule.appName = text("appName").value_or(rule.bundleID);
    rule.titleContains = text("titleContains").value_or("");
    // A missing member keeps the struct's own default, and a value that names no case gives the
    // same one, current.
    if (const Json* m = member("displayChoice"))
        rule.displayChoice = caseFromJson<DisplayChoice>(*m).value_or(DisplayChoice::current);
    if (const Json* m = member("display")) rule.display = DisplayHint::fromJson(*m);
    rule.applyToNewWindows = flag("applyToNewWindows", true);
    rule.applyOnDisplayChange = flag("applyOnDisplayChange", false);
    return rule;
}

Json WindowRule::listToJson(const std::vector<WindowRule>& rules) {
    return toJsonArray<Json>(rules);
}

std::optional<std::vector<WindowRule>> WindowRule::listFromJson(const Json& json) {
    return JsonRead::list(json, fromJson);
}

std::string_view toString(WindowRule::DisplayChoice value) {
    switch (value) {
        case WindowRule::DisplayChoice::current: return "current";
        case WindowRule::DisplayChoice::main: return "main";
        case WindowRule::DisplayChoice::specific: return "specific";
    }
    // Reached only by a value outside the enumerators.
    return "current";
}

template <>
std::span<const WindowRule::DisplayChoice> allCases<WindowRule::DisplayChoice>() {
    using C = WindowRule::DisplayChoice;
    // Static, because the returned span refers to the array without owning it.
    static constexpr C cases[] = {C::current, C::main, C::specific};
    return cases;
}

}  // namespace tamsel
