/*
 * Turns readings of the input source, network, volume and battery into the labels, symbol names
 * and texts the tray shows. Each function works from its arguments alone and keeps nothing between
 * calls. The longer texts are built from the shorter ones: helpText joins what networkText and
 * batteryText return, and shares its volume rounding with volumePercent, so the same reading gives
 * the same number in both.
 */
#include "core/TrayFormatting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/Localization.h"
#include "core/Text.h"

namespace tamsel::TrayFormatting {

std::string inputSourceLabel(const std::vector<std::string>& languages, const std::string& sourceID) {
    // Only the first language counts; the rest of the list is ignored.
    const std::string lang = languages.empty() ? std::string() : Text::lowercased(languages.front());
    if (lang.empty()) return "A";
    struct Row { std::string_view prefix; std::string_view label; };
    static constexpr Row rows[] = {
        {"ko", "\uAC00"}, {"ja", "\u3042"}, {"zh", "\u4E2D"}, {"ru", "\u042F"},
        {"uk", "\u042F"}, {"el", "\u03A9"}, {"en", "A"},
    };
    // Matching by prefix lets a code with a region or script through: "zh-Hans" finds the "zh"
    // row.
    for (const auto& row : rows)
        if (lang.starts_with(row.prefix)) return std::string(row.label);
    // Reached only by languages without a row. A source whose ID contains "abc" in any case gets
    // "A"; otherwise "de-CH" is cut to "de" and shown as "DE".
    if (Text::lowercased(sourceID).find("abc") != std::string::npos) return "A";
    return Text::uppercased(Text::graphemePrefix(lang, 2));
}

std::optional<std::string> nextInputSource(const std::optional<std::string>& current,
                                           const std::vector<std::string>& sources) {
    if (sources.empty()) return std::nullopt;
    if (current) {
        const auto it = std::find(sources.begin(), sources.end(), *current);
        // The last source wraps to the first: with {a, b, c}, b gives c and c gives a. A single
        // source is its own successor.
        if (it != sources.end()) return std::next(it) == sources.end() ? sources.front() : *std::next(it);
    }
    return sources.front();
}

int wifiBars(int rssi) {
    // Each bound belongs to the better step, and the tests must run from strongest to weakest: -67
    // gives 2 bars, -68 gives 1.
    if (rssi >= -55) return 3;
    if (rssi >= -67) return 2;
    if (rssi >= -80) return 1;
    return 0;
}

std::optional<std::string> batterySymbol(bool charging, bool onAdapter) {
    // Charging is tested first because both flags can be set at once; batteryText ranks them the
    // same way.
    if (charging) return "bolt.fill";
    if (onAdapter) return "powerplug.fill";
    return std::nullopt;
}

double fraction(int percent) { return std::clamp(percent, 0, 100) / 100.0; }

std::string volumeSymbol(bool muted, double level) {
    // Levels up to 0.001 look the same as muted, so a tiny remainder does not show a sound wave.
    if (muted || level <= 0.001) return "speaker.slash.fill";
    if (level < 0.34) return "speaker.wave.1.fill";
    if (level < 0.67) return "speaker.wave.2.fill";
    return "speaker.wave.3.fill";
}

TraySymbol networkSymbol(const TrayNetworkState& network) {
    switch (network.kind) {
    // Zero bars are raised to one, so a connected but weak link is still lit by a third; 2 bars
    // give 2/3.
    case TrayNetworkState::Kind::wifi: return {"wifi", std::clamp(network.bars, 1, 3) / 3.0};
    case TrayNetworkState::Kind::offline: return {"wifi.slash", 1};
    case TrayNetworkState::Kind::wired: return {"network", 1};
    case TrayNetworkState::Kind::other: break;
    }
    return {"globe", 1};
}

std::string networkText(const TrayNetworkState& network) {
    switch (network.kind) {
    case TrayNetworkState::Kind::wifi: return tr("Wi-Fi");
    case TrayNetworkState::Kind::offline: return tr("Not connected");
    case TrayNetworkState::Kind::wired: return tr("Ethernet");
    case TrayNetworkState::Kind::other: break;
    }
    return tr("Connected");
}

std::optional<std::string> batteryText(const std::optional<TrayBattery>& battery) {
    if (!battery) return std::nullopt;
    const std::string state = battery->charging ? tr("Charging") : battery->onAdapter ? tr("Plugged in") : tr("On battery");
    return std::to_string(battery->percent) + "% \u00B7 " + state;
}

namespace {

long wholePercent(double volume) {
    // Rounding comes before the range check: 0.375 becomes 37.5, then 38. Infinite and NaN volumes
    // give 0, and the clamp keeps the value within what even a 32-bit long can hold, since casting
    // a double that does not fit is undefined.
    const double percent = std::round(volume * 100);
    return std::isfinite(percent) ? static_cast<long>(std::clamp(percent, -1e9, 1e9)) : 0;
}

}  // namespace

std::string volumePercent(double volume) { return trf("%ld%%", {wholePercent(volume)}); }

std::string helpText(const TrayNetworkState& network, double volume, const std::optional<TrayBattery>& battery) {
    std::string text = networkText(network) + ", " + trf("Volume %ld%%", {wholePercent(volume)});
    if (const auto power = batteryText(battery)) text += ", " + *power;
    return text;
}

// Normally multiplies before dividing to keep precision: 4321 of 5000 gives 432100 / 5000 = 86.
// When that product would overflow, it divides the maximum by 100 instead, which cannot be zero as
// the maximum is then huge.
int batteryPercent(int64_t current, int64_t max) {
    if (max < 1 || current <= 0) return 0;
    if (current >= max) return 100;
    // current < max here, so the share is below 100 and only the product can overflow.
    const int64_t share = current <= std::numeric_limits<int64_t>::max() / 100 ? current * 100 / max : current / (max / 100);
    // The divisor max / 100 is itself rounded down, which can push the quotient up, so the clamp
    // holds the upper limit.
    return static_cast<int>(std::clamp<int64_t>(share, 0, 100));
}

bool menuBarHidden(const DisplayArea& display) {
    // A gap of up to one unit between the two top edges still counts as hidden.
    return display.visibleFrame.minY() - display.frame.minY() <= 1;
}

}  // namespace tamsel::TrayFormatting
