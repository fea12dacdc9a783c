#include "core/TrayFormatting.h"

#include <algorithm>
#include <string_view>

#include "core/Text.h"

namespace tamsel::TrayFormatting {

std::string inputSourceLabel(const std::vector<std::string>& languages, const std::string& sourceID) {
    const std::string lang = languages.empty() ? std::string() : Text::lowercased(languages.front());
    if (lang.empty()) return "A";
    struct Row { std::string_view prefix; std::string_view label; };
    static constexpr Row rows[] = {
        {"ko", "\uAC00"}, {"ja", "\u3042"}, {"zh", "\u4E2D"}, {"ru", "\u042F"},
        {"uk", "\u042F"}, {"el", "\u03A9"}, {"en", "A"},
    };
    for (const auto& row : rows)
        if (lang.starts_with(row.prefix)) return std::string(row.label);
    if (Text::lowercased(sourceID).find("abc") != std::string::npos) return "A";
    return Text::uppercased(Text::graphemePrefix(lang, 2));
}

std::optional<std::string> nextInputSource(const std::optional<std::string>& current,
                                           const std::vector<std::string>& sources) {
    if (sources.empty()) return std::nullopt;
    if (current) {
        const auto it = std::find(sources.begin(), sources.end(), *current);
        if (it != sources.end()) return std::next(it) == sources.end() ? sources.front() : *std::next(it);
    }
    return sources.front();
}

int wifiBars(int rssi) {
    if (rssi >= -55) return 3;
    if (rssi >= -67) return 2;
    if (rssi >= -80) return 1;
    return 0;
}

std::optional<std::string> batterySymbol(bool charging, bool onAdapter) {
    if (charging) return "bolt.fill";
    if (onAdapter) return "powerplug.fill";
    return std::nullopt;
}

double fraction(int percent) { return std::clamp(percent, 0, 100) / 100.0; }

std::string volumeSymbol(bool muted, double level) {
    if (muted || level <= 0.001) return "speaker.slash.fill";
    if (level < 0.34) return "speaker.wave.1.fill";
    if (level < 0.67) return "speaker.wave.2.fill";
    return "speaker.wave.3.fill";
}

bool menuBarHidden(const DisplayArea& display) {
    return display.visibleFrame.minY() - display.frame.minY() <= 1;
}

}  // namespace tamsel::TrayFormatting
