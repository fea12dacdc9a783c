#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DisplayArea.h"
#include "core/TrayBattery.h"
#include "core/TrayNetworkState.h"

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
// A symbol name with the value its variable layers show, 0...1.
struct TraySymbol {
    std::string name;
    double variableValue = 1;
    friend bool operator==(const TraySymbol&, const TraySymbol&) = default;
};
// The network's symbol: "wifi" lit by its bars (at least one of three), else "wifi.slash",
// "network" or "globe".
TraySymbol networkSymbol(const TrayNetworkState& network);
// "Wi-Fi", "Not connected", "Ethernet" or "Connected", localized.
std::string networkText(const TrayNetworkState& network);
// "80% · Charging", "… · Plugged in" or "… · On battery"; none without a battery.
std::optional<std::string> batteryText(const std::optional<TrayBattery>& battery);
// The volume as a whole percentage, halves away from zero: "38%".
std::string volumePercent(double volume);
// The network text, the volume and the battery text when there is one, joined with ", ".
std::string helpText(const TrayNetworkState& network, double volume, const std::optional<TrayBattery>& battery);
// The charge in percent from the power source's capacities: 0 when the maximum is below 1,
// else the current share of it rounded down, kept within 0...100.
int batteryPercent(int64_t current, int64_t max);
// Whether the display shows no menu bar space at its top.
bool menuBarHidden(const DisplayArea& display);

}  // namespace TrayFormatting

}  // namespace tamsel
