#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/DisplayHint.h"

namespace tamsel {

// The state of the computer that profile conditions are tested against, taken at one moment.
struct ProfileContext {
    // One hint per connected display.
    std::vector<DisplayHint> displays;
    // Absent when the system reports no power source information.
    std::optional<bool> onBattery;
    std::set<std::string> runningBundleIDs;
    // Local time as hours × 60 + minutes.
    int minuteOfDay = 0;

    friend bool operator==(const ProfileContext&, const ProfileContext&) = default;
};

}  // namespace tamsel
