#pragma once

#include <optional>

#include "core/Uuid.h"

namespace tamsel {

// Turns automatic choices into switches: a profile is applied when it becomes the choice,
// and not again while it stays the choice, whatever the user does by hand meanwhile.
struct ProfileAutoSwitch {
    // Never decided (nothing), decided for no profile (an empty inner value), or decided for
    // a profile.
    std::optional<std::optional<Uuid>> lastChoice;

    // The profile to apply now, or none; remembers the choice. Before the first decision a
    // choice that is already active is not applied again.
    std::optional<Uuid> decide(const std::optional<Uuid>& choice, const std::optional<Uuid>& activeID);
    void reset() { lastChoice.reset(); }

    friend bool operator==(const ProfileAutoSwitch&, const ProfileAutoSwitch&) = default;
};

}  // namespace tamsel
