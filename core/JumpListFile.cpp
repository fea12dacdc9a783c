#include "core/JumpListFile.h"

#include <string_view>

namespace tamsel {

std::string JumpListFile::name() const {
    std::string_view p = path;
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    if (p == "/") return "/";
    const auto slash = p.rfind('/');
    return std::string(slash == std::string_view::npos ? p : p.substr(slash + 1));
}

size_t JumpListFile::hash() const {
    auto combine = [](size_t seed, size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); };
    size_t h = std::hash<std::string>{}(path);
    h = combine(h, lastUsed ? 1 : 0);
    if (lastUsed) h = combine(h, std::hash<double>{}(lastUsed->secondsSinceReferenceDate));
    return h;
}

}  // namespace tamsel
