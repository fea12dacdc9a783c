#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/DisplayArea.h"

namespace tamsel {

// Labels and symbol names of the tray's own indicators.
namespace TrayFormatting {

// The short label of a keyboard input source from its first language code ("가" for Korean,
// "A" for English and the plain Latin layouts, else the code's first two letters).
std::string inputSourceLabel(const std::vector<std::string>& languages, const std::string& sourceID);
// The input source after `current` in `sources`, wrapping; the first when `current` is absent or
// unknown; nothing when there are no sources.
std::optional<std::string> nextInputSource(const std::optional<std::string>& current,
                                           const std::vector<std::string>& sources);
// 0 to 3 signal bars for a Wi-Fi signal strength in dBm.
int wifiBars(int rssi);
// "bolt.fill" while charging, "powerplug.fill" on the adapter, else nothing.
std::optional<std::string> batterySymbol(bool charging, bool onAdapter);
// A percentage as a fraction in 0...1.
double fraction(int percent);
// The speaker symbol for the output volume (0 to 1).
std::string volumeSymbol(bool muted, double level);
// Whether the display shows no menu bar space at its top.
bool menuBarHidden(const DisplayArea& display);

}  // namespace TrayFormatting

}  // namespace tamsel
