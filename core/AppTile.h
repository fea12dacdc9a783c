#pragma once

#include <string>
#include <string_view>

namespace tamsel {

// The stand-in icon of an application on this machine, where bundles carry no artwork: a tile
// in a colour of its own with the first character of the application's name. The Dock of the
// simulated Mac and the bar draw the same tile for the same application.
namespace AppTile {

inline constexpr int saturation = 150;  // of 255
inline constexpr int value = 205;       // of 255

// The tile's hue (0 to 359), steady for the key: the application's bundle path, else its name.
int hue(std::string_view key);

// The name's first user-perceived character, upper-cased: an emoji or a letter with its marks
// stays whole. Empty for an empty name.
std::string letter(std::string_view name);

}  // namespace AppTile

}  // namespace tamsel
