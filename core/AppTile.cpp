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

std::string letter(std::string_view name) { return Text::uppercased(Text::graphemePrefix(name, 1)); }

}  // namespace tamsel::AppTile
