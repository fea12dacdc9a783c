#include "core/AppTile.h"

#include <cstdint>

#include "core/Text.h"

namespace tamsel::AppTile {

int hue(std::string_view key) {
    // FNV-1a: the same on every run and every machine, unlike std::hash.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : key) hash = (hash ^ c) * 16777619u;
    return static_cast<int>(hash % 360);
}

std::string letter(std::string_view name) {
    // An ASCII character followed by another stands alone (only CR LF joins two), and its
    // upper case is plain A-Z: no need to ask ICU for the common case of every drawn tile.
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (!name.empty() && ascii(name[0]) &&
        (name.size() == 1 || (ascii(name[1]) && !(name[0] == '\r' && name[1] == '\n')))) {
        const char c = name[0];
        return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return Text::uppercased(Text::graphemePrefix(name, 1));
}

}  // namespace tamsel::AppTile
