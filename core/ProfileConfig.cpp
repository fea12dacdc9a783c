/*
 * Looks up profiles and converts the configuration to and from JSON. Reading is all or nothing for
 * the profile list but lenient for the two ids, and a flag beside the result tells a damaged list
 * from one that is merely absent.
 */
#include "core/ProfileConfig.h"

#include <algorithm>

#include "core/Json.h"

namespace tamsel {

std::optional<TaskbarProfile> ProfileConfig::profile(const std::optional<Uuid>& id) const {
    if (!id) return std::nullopt;
    for (const auto& p : profiles)
        if (p.id == *id) return p;
    return std::nullopt;
}

bool ProfileConfig::hasAutomaticProfile() const {
    return std::any_of(profiles.begin(), profiles.end(),
                       [](const TaskbarProfile& p) { return p.autoSwitch && !p.trigger.isEmpty(); });
}

Json ProfileConfig::toJson() const {
    Json json{{"profiles", toJsonArray<Json>(profiles)}};
    if (fallbackID) json["fallbackID"] = fallbackID->string();
    if (activeID) json["activeID"] = activeID->string();
    return json;
}

std::optional<ProfileConfig> ProfileConfig::fromJson(const Json& json) {
    bool dropped = false;
    return fromJson(json, dropped);
}

std::optional<ProfileConfig> ProfileConfig::fromJson(const Json& json, bool& profilesDropped) {
    profilesDropped = false;
    if (!json.is_object()) return std::nullopt;
    ProfileConfig config;
    // An id that is missing or not a string becomes absent instead of failing the whole read.
    const auto uuid = [&](const char* key) -> std::optional<Uuid> {
        const Json* m = JsonRead::member(json, key);
        if (!m || !m->is_string()) return std::nullopt;
        return Uuid::parse(m->get_ref<const std::string&>());
    };
    config.fallbackID = uuid("fallbackID");
    config.activeID = uuid("activeID");

    const Json* list = JsonRead::member(json, "profiles");
    // A missing or null list means there were no profiles, so the flag stays false; any other
    // value that is not an array counts as a loss.
    if (!list || list->is_null()) return config;
    if (!list->is_array()) {
        profilesDropped = true;
        return config;
    }
    for (const auto& element : *list) {
        auto profile = TaskbarProfile::fromJson(element);
        if (!profile) {
            // Profiles read so far go too: if the second of three elements is unreadable, the list
            // ends up empty rather than holding the first.
            config.profiles.clear();
            profilesDropped = true;
            return config;
        }
        config.profiles.push_back(std::move(*profile));
    }
    return config;
}

}  // namespace tamsel
