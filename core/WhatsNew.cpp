/*
 * Picks the release notes for a user who has moved to a newer version: it filters by version
 * range, sorts the newest first and then cuts to the limit.
 */
#include "core/WhatsNew.h"

#include <algorithm>

#include "core/UpdateCheck.h"

namespace tamsel::WhatsNew {

std::vector<ReleaseNote> notes(const std::optional<std::string>& lastSeen, std::string_view current,
                               const std::vector<ReleaseNote>& all, size_t limit) {
    if (!lastSeen || !UpdateCheck::isNewer(current, *lastSeen)) return {};
    std::vector<ReleaseNote> kept;
    // With 1.2 last seen and 1.4 current, notes for 1.3 and 1.4 stay, while 1.2 and 1.5 go.
    for (const auto& note : all)
        if (UpdateCheck::isNewer(note.version, *lastSeen) && !UpdateCheck::isNewer(note.version, current))
            kept.push_back(note);
    std::stable_sort(kept.begin(), kept.end(), [](const ReleaseNote& a, const ReleaseNote& b) {
        return UpdateCheck::isNewer(a.version, b.version);
    });
    // Cutting after the sort drops the oldest notes, whatever order `all` came in.
    if (kept.size() > limit) kept.resize(limit);
    return kept;
}

}  // namespace tamsel::WhatsNew
