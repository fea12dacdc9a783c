#pragma once

#include <optional>

#include "core/ProfileConfig.h"
#include "core/ProfileContext.h"
#include "core/Uuid.h"

namespace tamsel {

// Which profile the conditions call for.
namespace ProfileSwitcher {

// The first automatic profile whose trigger matches, else the fallback when it is in the
// list, else none. The active profile plays no part.
std::optional<Uuid> choice(const ProfileConfig& config, const ProfileContext& context);

}  // namespace ProfileSwitcher

}  // namespace tamsel
