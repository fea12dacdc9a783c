/*
 * Gives a jump list entry its display name, taken from the path alone, and a hash over path and
 * date.
 */
#include "core/JumpListFile.h"

#include <string_view>

#include "core/Hash.h"

namespace tamsel {

std::string JumpListFile::name() const {
    // Without its trailing slashes "/a/b/" gives "b" and not an empty name.
    std::string_view p = path;
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    if (p == "/") return "/";
    const auto slash = p.rfind('/');
    return std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
}

size_t JumpListFile::hash() const {
    size_t h = std::hash<std::string>{}(path);
    hashCombine(h, lastUsed.has_value());
    if (lastUsed) hashCombine(h, lastUsed->secondsSinceReferenceDate);
    return h;
}

}  // namespace tamsel
