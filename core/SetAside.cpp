/*
 * Finds a free name by trying candidates in order; it creates nothing itself.
 */
#include "core/SetAside.h"

namespace tamsel::SetAside {

std::optional<std::string> name(std::string_view original, const std::function<bool(const std::string&)>& taken) {
    const std::string first = std::string(original).append(suffix);
    if (!taken(first)) return first;
    // The unnumbered name counts as the first, so numbering starts at 2.
    for (int number = 2; number <= 1000; ++number) {
        std::string candidate = first;
        candidate.append(".").append(std::to_string(number));
        if (!taken(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace tamsel::SetAside
