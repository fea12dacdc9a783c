/*
 * Converts a profile to and from JSON and picks the name to show for it. Writing and reading use
 * the same keys, and the nested settings, pins and trigger convert themselves. Reading starts from
 * a default profile and overwrites what the object supplies, so a key added to one side must be
 * added to the other.
 */
#include "core/TaskbarProfile.h"

#include "core/Json.h"
#include "core/Localization.h"
#include "core/Text.h"

namespace tamsel {

std::string TaskbarProfile::displayName() const {
    std::string trimmed = Text::trimmingSpaces(name);
    return trimmed.empty() ? tr("Profile") : trimmed;
}

Json TaskbarProfile::toJson() const {
    Json json{{"id", id.string()},
              {"name", name},
              {"settings", settings.toJson()},
              {"autoSwitch", autoSwitch},
              {"trigger", trigger.toJson()}};
    // Tests the optional, not the list, so the key is written even when the list is empty.
    if (pinned) json["pinned"] = Json(PinnedApp::listToJson(*pinned));
    if (workspaceID) json["workspaceID"] = workspaceID->string();
    return json;
}

namespace {

// Accepts a null pointer, so a member lookup can be passed in directly whether or not it found
// something.
std::optional<Uuid> uuidFromJson(const Json* json) {
    if (!json || !json->is_string()) return std::nullopt;
    return Uuid::parse(json->get_ref<const std::string&>());
}

}  // namespace

std::optional<TaskbarProfile> TaskbarProfile::fromJson(const Json& json) {
    const auto id = uuidFromJson(JsonRead::member(json, "id"));
    if (!id) return std::nullopt;
    TaskbarProfile profile;
    profile.id = *id;
    if (const Json* m = JsonRead::member(json, "name")) profile.name = JsonRead::text(*m).value_or("");
    if (const Json* m = JsonRead::member(json, "settings")) profile.settings = ProfileSettings::fromJson(*m);
    if (const Json* m = JsonRead::member(json, "pinned")) profile.pinned = PinnedApp::listFromJson(*m);
    // An unusable workspace identifier is dropped without rejecting the profile, unlike "id"
    // above.
    profile.workspaceID = uuidFromJson(JsonRead::member(json, "workspaceID"));
    if (const Json* m = JsonRead::member(json, "autoSwitch")) profile.autoSwitch = JsonRead::flag(*m).value_or(false);
    if (const Json* m = JsonRead::member(json, "trigger"))
        profile.trigger = ProfileTrigger::fromJson(*m).value_or(ProfileTrigger{});
    return profile;
}

}  // namespace tamsel
