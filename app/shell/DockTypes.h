#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// How the live Dock is hidden automatically.
enum class DockChoice { autoHide, autoHideLeft, hidden };

namespace DockChoices {
inline constexpr DockChoice allCases[] = {DockChoice::autoHide, DockChoice::autoHideLeft, DockChoice::hidden};
std::string_view rawValue(DockChoice choice);
std::optional<DockChoice> fromRawValue(std::string_view raw);
// The localized title and one-sentence detail a settings page shows.
std::string title(DockChoice choice);
std::string detail(DockChoice choice);
}  // namespace DockChoices

// The Dock's minimize animation; the raw values are those of its "mineffect" preference.
enum class MinimizeEffect { scale, genie };

std::string_view rawValue(MinimizeEffect effect);

namespace DockManager {

inline constexpr const char* desiredKey = "dock.desired.v1";
inline constexpr const char* originalKey = "dock.original.v1";

// The four Dock preferences managed here.
struct State {
    bool autoHide = false;
    std::string orientation = "bottom";
    std::optional<double> autoHideDelay;
    std::optional<std::string> minimizeEffect;

    friend bool operator==(const State&, const State&) = default;

    // Compact JSON: "autoHide", "orientation", and "autoHideDelay" and "minimizeEffect" when set.
    std::string encoded() const;
    // None unless the two required keys are there with their types (and the optional ones,
    // when present, too).
    static std::optional<State> decode(std::string_view text);
};

}  // namespace DockManager

}  // namespace tamsel
