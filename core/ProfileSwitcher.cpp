/*
 * Walks the profiles in list order, so an earlier match hides later ones, and ignores a fallback
 * id without a profile.
 */
#include "core/ProfileSwitcher.h"

namespace tamsel::ProfileSwitcher {

std::optional<Uuid> choice(const ProfileConfig& config, const ProfileContext& context) {
    for (const auto& p : config.profiles)
        if (p.autoSwitch && p.trigger.matches(context)) return p.id;
    if (const auto fallback = config.profile(config.fallbackID)) return fallback->id;
    return std::nullopt;
}

}  // namespace tamsel::ProfileSwitcher
