#pragma once

#include <optional>
#include <string>

#include "core/DisplayHint.h"
#include "core/JsonFwd.h"
#include "core/NormalizedRect.h"

namespace tamsel {

// One remembered window: its application, its title when it had one, its display and its
// frame as fractions of that display's work area.
struct WindowPlacement {
    // Placements only ever pair with windows of exactly this identifier.
    std::string bundleID;
    std::optional<std::string> appPath;
    std::string appName;
    std::optional<std::string> titleHint;
    std::optional<DisplayHint> display;
    NormalizedRect frame;
    bool minimized = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;

    // Optional members are left out when absent.
    Json toJson() const;
    // Strict: a required member missing, or any member of the wrong JSON type, fails the
    // placement; an optional member that is absent or null reads as none.
    static std::optional<WindowPlacement> fromJson(const Json& json);
};

}  // namespace tamsel
