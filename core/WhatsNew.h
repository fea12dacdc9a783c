#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ReleaseNote.h"

namespace tamsel {

namespace WhatsNew {

// The notes of the versions after `lastSeen` up to and including `current`, newest first, at
// most `limit` of them. Empty without a last-seen version, when `current` is not newer than it,
// and when either is not a version. Notes of equal versions keep their order from `all`.
std::vector<ReleaseNote> notes(const std::optional<std::string>& lastSeen, std::string_view current,
                               const std::vector<ReleaseNote>& all, size_t limit);

}  // namespace WhatsNew

}  // namespace tamsel
