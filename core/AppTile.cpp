#include "core/AppTile.h"

#include <cstdint>
#include <optional>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/Text.h"

namespace tamsel::AppTile {

namespace {

bool standsAlone(UChar32 c) {
    switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
        case U_GCB_OTHER:
        case U_GCB_CONTROL:
        case U_GCB_LV:
        case U_GCB_LVT:
            return true;
        default:
            return false;
    }
}

// The length of the name's first character when it and the next one are plain characters
// (letters, whole Hangul syllables), which no rule joins; none when a mark, joiner, jamo, flag
// half, prefix or CR could join them and the full grapheme rules must decide.
std::optional<size_t> plainFirstCharacter(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const auto* s = reinterpret_cast<const uint8_t*>(name.data());
    const auto length = static_cast<int32_t>(name.size());
    int32_t i = 0;
    UChar32 first = 0;
    U8_NEXT(s, i, length, first);
    if (first < 0 || !standsAlone(first)) return std::nullopt;
    const auto end = static_cast<size_t>(i);
    if (i == length) return end;
    UChar32 second = 0;
    U8_NEXT(s, i, length, second);
    if (second < 0 || !standsAlone(second)) return std::nullopt;
    return end;
}

}  // namespace

int hue(std::string_view key) {
    // FNV-1a: the same on every run and every machine, unlike std::hash.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : key) hash = (hash ^ c) * 16777619u;
    return static_cast<int>(hash % 360);
}

std::string letter(std::string_view name) {
    // Every drawn tile asks; a grapheme iterator over the whole name is only needed when the
    // first two characters might join.
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (!name.empty() && ascii(name[0]) &&
        (name.size() == 1 || (ascii(name[1]) && !(name[0] == '\r' && name[1] == '\n')))) {
        const char c = name[0];
        return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    if (const auto end = plainFirstCharacter(name)) return Text::uppercased(name.substr(0, *end));
    return Text::uppercased(Text::graphemePrefix(name, 1));
}

}  // namespace tamsel::AppTile
