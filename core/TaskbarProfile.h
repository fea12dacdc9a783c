#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/JsonFwd.h"
#include "core/PinnedApp.h"
#include "core/ProfileSettings.h"
#include "core/ProfileTrigger.h"
#include "core/Uuid.h"

namespace tamsel {

// A named, stored set of taskbar settings, switched to by hand or by its conditions.
struct TaskbarProfile {
    Uuid id;
    // As typed; may be blank.
    std::string name;
    ProfileSettings settings;
    // The pins that applying the profile installs; absent leaves the pins alone.
    std::optional<std::vector<PinnedApp>> pinned;
    // A saved workspace to restore when the profile is applied.
    std::optional<Uuid> workspaceID;
    bool autoSwitch = false;
    ProfileTrigger trigger;

    // The trimmed name, or "Profile" when it is blank.
    std::string displayName() const;

    friend bool operator==(const TaskbarProfile&, const TaskbarProfile&) = default;

    // "pinned" and "workspaceID" are written only when set.
    Json toJson() const;
    // Only "id" is required; every other member falls back on its own (a bad trigger costs
    // only the trigger, a bad settings value only that field).
    static std::optional<TaskbarProfile> fromJson(const Json& json);
};

}  // namespace tamsel
