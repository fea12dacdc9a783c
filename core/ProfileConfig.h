#pragma once

#include <optional>
#include <vector>

#include "core/JsonFwd.h"
#include "core/TaskbarProfile.h"
#include "core/Uuid.h"

namespace tamsel {

// All taskbar profiles: the content of "profiles.json".
struct ProfileConfig {
    // In the user's order, which decides among automatic profiles.
    std::vector<TaskbarProfile> profiles;
    // Used when no automatic profile matches; absent keeps the current settings.
    std::optional<Uuid> fallbackID;
    // The profile applied last, by hand or automatically.
    std::optional<Uuid> activeID;

    // The first profile with that id.
    std::optional<TaskbarProfile> profile(const std::optional<Uuid>& id) const;
    // Some profile switches automatically and has a condition.
    bool hasAutomaticProfile() const;

    friend bool operator==(const ProfileConfig&, const ProfileConfig&) = default;

    Json toJson() const;
    // Nothing when the value is not an object. The profiles are read as a whole: one that
    // cannot be read (not an object, or without a UUID "id") leaves none, and
    // `profilesDropped` then tells the reader that stored profiles were lost, so that the
    // file can be set aside before it is written over. The two ids are read regardless.
    static std::optional<ProfileConfig> fromJson(const Json& json);
    static std::optional<ProfileConfig> fromJson(const Json& json, bool& profilesDropped);
};

}  // namespace tamsel
