#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel::platform {

// Virtual key codes of the ANSI keyboard's letter and digit keys with what they type on a US
// layout, modifiers ignored.
namespace KeyCodes {

struct TypedKey {
    uint16_t keyCode;
    char character;
};

inline constexpr TypedKey ansiKeys[] = {
    {0, 'a'},  {1, 's'},  {2, 'd'},  {3, 'f'},  {4, 'h'},  {5, 'g'},  {6, 'z'},  {7, 'x'},  {8, 'c'},
    {9, 'v'},  {11, 'b'}, {12, 'q'}, {13, 'w'}, {14, 'e'}, {15, 'r'}, {16, 'y'}, {17, 't'}, {18, '1'},
    {19, '2'}, {20, '3'}, {21, '4'}, {22, '6'}, {23, '5'}, {25, '9'}, {26, '7'}, {28, '8'}, {29, '0'},
    {31, 'o'}, {32, 'u'}, {34, 'i'}, {35, 'p'}, {37, 'l'}, {38, 'j'}, {40, 'k'}, {45, 'n'}, {46, 'm'},
};

// What the key types; empty for keys that type no letter or digit.
inline std::string characters(uint16_t keyCode) {
    for (const TypedKey& key : ansiKeys)
        if (key.keyCode == keyCode) return std::string(1, key.character);
    return {};
}

// The key that types a letter or digit (either case); none for other characters.
inline std::optional<uint16_t> keyCode(char character) {
    const char lower = character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
    for (const TypedKey& key : ansiKeys)
        if (key.character == lower) return key.keyCode;
    return std::nullopt;
}

}  // namespace KeyCodes

}  // namespace tamsel::platform
